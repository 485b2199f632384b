/*
 * Reads assets out of the Android application package through the native asset manager, which the
 * constructor obtains from the SDL activity over JNI. If that fails, the error is logged once
 * there and the object stays usable: reads then return nothing and Exists returns false.
 */
#include "runtime/assets/PackageAssetSource.h"

#if defined(__ANDROID__)

#include <SDL_system.h>
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <jni.h>

#include "runtime/log/Log.h"

namespace runtime {

PackageAssetSource::PackageAssetSource() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (env == nullptr || activity == nullptr) {
        Log::Error("The application package's assets cannot be reached: no activity");
        return;
    }
    jclass type = env->GetObjectClass(activity);
    jmethodID getAssets = env->GetMethodID(type, "getAssets", "()Landroid/content/res/AssetManager;");
    jobject manager = getAssets ? env->CallObjectMethod(activity, getAssets) : nullptr;
    if (manager != nullptr) {
        // The native manager is valid for as long as its Java object lives.
        m_ManagerObject = env->NewGlobalRef(manager);
        m_Manager = AAssetManager_fromJava(env, static_cast<jobject>(m_ManagerObject));
        env->DeleteLocalRef(manager);
    }
    env->DeleteLocalRef(type);
    // SDL hands out the activity as a new local reference, which the caller has to release.
    env->DeleteLocalRef(activity);
    if (m_Manager == nullptr)
        Log::Error("The application package's assets cannot be reached: no asset manager");
}

// Without a JNI environment for the current thread the reference cannot be released and is left
// alone.
PackageAssetSource::~PackageAssetSource() {
    if (m_ManagerObject == nullptr) return;
    if (auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()))
        env->DeleteGlobalRef(static_cast<jobject>(m_ManagerObject));
}

std::optional<std::string> PackageAssetSource::Read(const std::string& relative) {
    if (m_Manager == nullptr) return std::nullopt;
    AAsset* asset =
        AAssetManager_open(static_cast<AAssetManager*>(m_Manager), relative.c_str(), AASSET_MODE_STREAMING);
    if (asset == nullptr) return std::nullopt;
    off64_t size = AAsset_getLength64(asset);
    std::string text;
    // The length only sizes the buffer up front; the loop reads until the asset reports its end.
    if (size > 0) text.reserve(static_cast<size_t>(size));
    char buffer[16384];
    int got = 0;
    while ((got = AAsset_read(asset, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    AAsset_close(asset);
    // A negative count is a read error, and a total that differs from the announced length means a
    // partial file; neither is handed out. An empty asset passes with 0 equal to 0 and gives an
    // empty string.
    if (got < 0 || static_cast<off64_t>(text.size()) != size) {
        Log::Error("Cannot read '" + relative + "' from the application package");
        return std::nullopt;
    }
    return text;
}

// Opening is the test itself, so the handle has to be closed again.
bool PackageAssetSource::Exists(const std::string& relative) {
    if (m_Manager == nullptr) return false;
    AAsset* asset =
        AAssetManager_open(static_cast<AAssetManager*>(m_Manager), relative.c_str(), AASSET_MODE_UNKNOWN);
    if (asset == nullptr) return false;
    AAsset_close(asset);
    return true;
}

const std::string& PackageAssetSource::Location() const {
    static const std::string s_Location = "the application package";
    return s_Location;
}

}  // namespace runtime

#endif
