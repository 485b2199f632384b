/*
 * Builds one description of the device and, separately, an advertising identifier, each kept for
 * the rest of the process after the first request. Current starts with SDL and uname, then turns
 * to the platform: Build fields and the activity on Android, os-release and the firmware's sysfs
 * entries elsewhere. A source that yields nothing leaves the field's default, so one failure does
 * not stop the others. The two version parsers work on text alone and touch no system state.
 */
#include "runtime/app/DeviceInfo.h"

#include <SDL_platform.h>
#include <SDL_system.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>

#if defined(__ANDROID__)
#include <jni.h>
#endif

#ifndef ROPEGUARD_VERSION
// Applies only when the build defines no version; DeviceInfo::build is then "0".
#define ROPEGUARD_VERSION "0"
#endif

namespace runtime {

namespace {
std::string Lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A text with its surrounding blanks and line ends taken away.
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    size_t last = text.find_last_not_of(" \t\r\n");
    // A text of blanks only gives npos for both positions, so it is caught before the length is
    // computed.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

#if !defined(__ANDROID__)
// The first line of a small system file; empty when it cannot be read.
std::string FirstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    if (file) std::getline(file, line);
    return Trim(line);
}

std::string ReadAll(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    if (file) text << file.rdbuf();
    return text.str();
}

// Firmware tables fill fields they do not know with these.
bool IsFiller(const std::string& text) {
    // Lower case first, so the spellings below match however the firmware capitalises them. Empty
    // counts as filler too, which keeps "unknown" when the file could not be read.
    std::string lower = Lower(text);
    return lower.empty() || lower == "to be filled by o.e.m." || lower == "system product name" ||
           lower == "system manufacturer" || lower == "default string" || lower == "not specified";
}
#endif

#if defined(__ANDROID__)
// Reads the device through the Java side of SDL: android.os.Build and the activity. Every JNI
// failure leaves the field as it was; pending Java exceptions are cleared so that the thread can go on.
class Jni {
public:
    Jni() : m_Env(static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())) {
        // A native thread keeps its local references until it ends: a frame of its own frees them.
        if (m_Env != nullptr && m_Env->PushLocalFrame(32) != 0) m_Env = nullptr;
    }
    ~Jni() {
        // Every local reference made through this object dies here, so results must leave as
        // std::string and no jobject may outlive the Jni that gave it.
        if (m_Env != nullptr) m_Env->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame a second time.
    Jni(const Jni&) = delete;
    Jni& operator=(const Jni&) = delete;

    JNIEnv* Env() const { return m_Env; }
    // Not a pure query: it clears the pending exception it reports, so a second call right after
    // returns false. Without an environment it always reports failure.
    bool Failed() const {
        if (m_Env == nullptr) return true;
        if (!m_Env->ExceptionCheck()) return false;
        m_Env->ExceptionClear();
        return true;
    }
    std::string Text(jobject text) const {
        if (text == nullptr || Failed()) return {};
        const char* chars = m_Env->GetStringUTFChars(static_cast<jstring>(text), nullptr);
        if (chars == nullptr) return {};
        // Copied before the release below, after which the characters are no longer valid.
        std::string out = chars;
        m_Env->ReleaseStringUTFChars(static_cast<jstring>(text), chars);
        return out;
    }
    // A static String field of a system class ("android/os/Build", "MODEL").
    std::string StaticText(const char* className, const char* field) const {
        if (m_Env == nullptr) return {};
        jclass type = m_Env->FindClass(className);
        if (type == nullptr || Failed()) return {};
        jfieldID id = m_Env->GetStaticFieldID(type, field, "Ljava/lang/String;");
        if (id == nullptr || Failed()) return {};
        return Text(m_Env->GetStaticObjectField(type, id));
    }
    // The activity SDL runs in (a local reference of this frame), or null.
    jobject Activity() const {
        if (m_Env == nullptr) return nullptr;
        jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
        return Failed() ? nullptr : activity;
    }
    // A class of the game's package: threads the game starts see only the system's classes through
    // FindClass, so it goes through the activity's class loader.
    jclass GameClass(jobject activity, const char* dottedName) const {
        // Accepts a null activity so that callers can pass on the result of Activity() unchecked.
        if (m_Env == nullptr || activity == nullptr) return nullptr;
        jclass activityType = m_Env->GetObjectClass(activity);
        jmethodID getLoader = m_Env->GetMethodID(activityType, "getClassLoader", "()Ljava/lang/ClassLoader;");
        if (getLoader == nullptr || Failed()) return nullptr;
        jobject loader = m_Env->CallObjectMethod(activity, getLoader);
        if (loader == nullptr || Failed()) return nullptr;
        jclass loaderType = m_Env->FindClass("java/lang/ClassLoader");
        if (loaderType == nullptr || Failed()) return nullptr;
        jmethodID loadClass = m_Env->GetMethodID(loaderType, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (loadClass == nullptr || Failed()) return nullptr;
        // loadClass takes the name with dots, unlike FindClass, which takes slashes.
        jobject type = m_Env->CallObjectMethod(loader, loadClass, m_Env->NewStringUTF(dottedName));
        return Failed() ? nullptr : static_cast<jclass>(type);
    }

private:
    JNIEnv* m_Env = nullptr;
};

void ReadAndroid(DeviceInfo& info) {
    Jni jni;
    if (jni.Env() == nullptr) return;
    std::string release = jni.StaticText("android/os/Build$VERSION", "RELEASE");
    std::string model = jni.StaticText("android/os/Build", "MODEL");
    std::string maker = jni.StaticText("android/os/Build", "MANUFACTURER");
    // "13" stays "13"; a release that starts with a letter gives an empty text, and the version
    // set by the caller remains.
    std::string version = DeviceInfo::KernelVersion(release);
    if (!version.empty()) info.osVersion = version;
    if (!model.empty()) info.model = model;
    if (!maker.empty()) info.manufacturer = maker;
    jobject activity = jni.Activity();
    if (activity == nullptr) return;
    jclass type = jni.Env()->GetObjectClass(activity);
    jmethodID getPackageName = jni.Env()->GetMethodID(type, "getPackageName", "()Ljava/lang/String;");
    if (getPackageName != nullptr && !jni.Failed())
        info.package = jni.Text(jni.Env()->CallObjectMethod(activity, getPackageName));
}

AdvertisingId ReadAndroidAdvertising() {
    AdvertisingId out;
    Jni jni;
    jobject activity = jni.Activity();
    jclass helper = jni.GameClass(activity, "com.ropeguard.game.AdvertisingId");
    if (helper == nullptr) return out;
    // A class was found, so the environment cannot be null here.
    JNIEnv* env = jni.Env();
    jmethodID read = env->GetStaticMethodID(helper, "read", "(Landroid/content/Context;J)[Ljava/lang/String;");
    if (read == nullptr || jni.Failed()) return out;
    // A variadic call converts nothing to match the J in the signature, so the number must already
    // be a 64-bit jlong.
    auto answer = static_cast<jobjectArray>(env->CallStaticObjectMethod(helper, read, activity, jlong{5000}));
    if (answer == nullptr || jni.Failed() || env->GetArrayLength(answer) != 2) return out;
    std::string id = jni.Text(env->GetObjectArrayElement(answer, 0));
    std::string limited = jni.Text(env->GetObjectArrayElement(answer, 1));
    // Anything but an explicit "0" counts as limited, including a flag that could not be read. The
    // answer {"abc", "0"} gives the id "abc"; {"abc", "1"} gives no id, and an empty id is limited
    // whatever the flag says.
    out.limited = limited != "0" || id.empty();
    if (!out.limited) out.id = id;
    return out;
}
#endif
}  // namespace

std::string DeviceInfo::KernelVersion(const std::string& release) {
    std::string out;
    int parts = 1;
    for (char c : release) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            out += c;
        } else if (c == '.' && !out.empty() && out.back() != '.' && parts < 3) {
            out += c;
            ++parts;
        } else {
            break;
        }
    }
    // "6.x" leaves "6." behind when the letter ends the loop, so the dot is dropped.
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

std::string DeviceInfo::OsReleaseVersion(const std::string& osRelease) {
    std::istringstream lines(osRelease);
    for (std::string line; std::getline(lines, line);) {
        line = Trim(line);
        // The first line with this key decides the result, even when its value is refused; 311
        // skips the key's 11 characters.
        if (line.rfind("VERSION_ID=", 0) != 0) continue;
        std::string value = line.substr(11);
        // Quotes go only as a matching pair, and the size check keeps a lone quote from counting
        // as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // Only a plain number counts ("12", "22.04"); rolling releases name none.
        std::string number = KernelVersion(value);
        // Equality refuses a value the parser had to cut: "12-beta" parses to "12" and so gives an
        // empty text.
        return number == value ? number : std::string();
    }
    return {};
}

const DeviceInfo& DeviceInfo::Current() {
    // The language runs this initialiser once, and other threads arriving meanwhile wait for it,
    // so no lock is needed.
    static const DeviceInfo s_Info = [] {
        DeviceInfo info;
        info.osName = Lower(SDL_GetPlatform());
        info.build = ROPEGUARD_VERSION;
        utsname names{};
        if (uname(&names) == 0) info.kernel = names.release;
#if defined(__ANDROID__)
        // Set before the Android read, which overwrites it only with a version it could parse.
        info.osVersion = "0";
        ReadAndroid(info);
#else
        std::string version = OsReleaseVersion(ReadAll("/etc/os-release"));
        if (version.empty()) version = OsReleaseVersion(ReadAll("/usr/lib/os-release"));
        // The kernel's number is the last resort, so info.kernel has to be filled before this
        // point.
        if (version.empty()) version = KernelVersion(info.kernel);
        info.osVersion = version.empty() ? "0" : version;
        std::string model = FirstLine("/sys/class/dmi/id/product_name");
        std::string maker = FirstLine("/sys/class/dmi/id/sys_vendor");
        if (!IsFiller(model)) info.model = model;
        if (!IsFiller(maker)) info.manufacturer = maker;
#endif
        return info;
    }();
    return s_Info;
}

AdvertisingId DeviceInfo::Advertising() {
#if defined(__ANDROID__)
    // Asked once with an answer: the service is bound for a moment, not on every batch.
    static std::mutex s_Mutex;
    static bool s_Asked = false;
    static AdvertisingId s_Id;
    // Held during the read as well, so a second thread waits for the first answer instead of
    // asking again.
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_Asked) {
        s_Id = ReadAndroidAdvertising();
        s_Asked = true;
    }
    return s_Id;
#else
    // The defaults say it all: no identifier, and limited is true.
    return {};
#endif
}

}  // namespace runtime
