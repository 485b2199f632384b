/*
 * Gives the engine one current asset source, a folder, an archive or the Android application
 * package, and reads assets through it by relative name. The source is either set explicitly or
 * opened on first use. Asset names are normalised before they reach the source, while ReadText
 * bypasses it and reads a plain file from disk. Failures come back as false, an empty optional or
 * an empty string.
 */
#include "runtime/assets/FileSystem.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "runtime/assets/FolderAssetSource.h"
#include "runtime/assets/PackageAssetSource.h"
#include "runtime/assets/ZipAssetSource.h"
#include "runtime/log/Log.h"

namespace runtime {

namespace {
// The one slot shared by all the functions here; replacing the pointer switches every later read
// to the new source.
std::shared_ptr<IAssetSource>& SourceStorage() {
    static std::shared_ptr<IAssetSource> s_Source;
    return s_Source;
}

std::shared_ptr<IAssetSource> OpenSource(const std::string& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = "no assets folder or archive at '" + path + "'";
        return nullptr;
    }
    if (S_ISDIR(info.st_mode)) return std::make_shared<FolderAssetSource>(path);
#if defined(__ANDROID__)
    error = "'" + path + "' is not a folder; packaged assets come from the application package";
    return nullptr;
#else
    return ZipAssetSource::Open(path, error);
#endif
}
}  // namespace

bool FileSystem::OpenAssets(const std::string& path, std::string& error) {
    auto source = OpenSource(path, error);
    if (!source) return false;
    // Replaced only after a successful open, so a failed attempt leaves the current source in use.
    SourceStorage() = std::move(source);
    return true;
}

void FileSystem::SetAssetsRoot(std::string root) {
    std::string error;
    if (OpenAssets(root, error)) return;
    struct stat info {};
    // Logged only when something exists at the path but could not be opened. A missing path passes
    // quietly, and either way a folder source is set, so there is always a source afterwards.
    if (::stat(root.c_str(), &info) == 0) Log::Error(error);
    SourceStorage() = std::make_shared<FolderAssetSource>(std::move(root));
}

std::vector<std::string> FileSystem::DefaultAssetPlaces(const std::string& executable, const std::string& sourceAssets) {
    std::vector<std::string> places;
    if (!executable.empty()) {
        // For "/opt/game/bin/run" the first place is "/opt/game/bin/assets" and the second lies
        // under "/opt/game/share", the ".." being resolved as text without touching the disk.
        std::filesystem::path folder = std::filesystem::path(executable).parent_path();
        places.push_back((folder / "assets").lexically_normal().string());
        places.push_back((folder / ".." / "share" / "ropeguard" / "assets").lexically_normal().string());
    }
    places.push_back("assets");
    if (!sourceAssets.empty()) places.push_back(sourceAssets);
    return places;
}

std::string FileSystem::ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // An unreadable link gives an empty path, for which DefaultAssetPlaces leaves out the places
    // near the executable.
    return error ? std::string() : path.string();
}

void FileSystem::SetAssetSource(std::shared_ptr<IAssetSource> source) {
    // Setting null makes the next call of Assets open the default source again.
    SourceStorage() = std::move(source);
}

IAssetSource& FileSystem::Assets() {
    // A reference to the slot itself, so the source that SetAssetsRoot stores below is the one
    // returned.
    std::shared_ptr<IAssetSource>& source = SourceStorage();
    if (!source) {
#if defined(__ANDROID__)
        source = std::make_shared<PackageAssetSource>();
#else
        const char* env = std::getenv("ROPEGUARD_ASSETS");
        SetAssetsRoot(env != nullptr ? env : "assets");
#endif
    }
    return *source;
}

const std::string& FileSystem::AssetsRoot() {
    return Assets().Location();
}

std::string FileSystem::AssetFolder() {
    return Assets().Folder();
}

std::string FileSystem::AssetPath(const std::string& relative) {
    const std::string& root = AssetsRoot();
    if (root.empty()) return relative;
    return root.back() == '/' ? root + relative : root + "/" + relative;
}

std::optional<std::string> FileSystem::ReadText(const std::string& path) {
    struct stat info {};
    // On Linux fopen can open a folder for reading and only the read fails, so folders are turned
    // away first.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // A zero from fread means either end of file or an error; the stream has to be asked before it
    // is closed.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

// Drops empty and "." parts, so "./a//b.json" becomes "a/b.json". A ".." anywhere empties the
// whole name, and the callers treat an empty name as a missing asset.
std::string FileSystem::AssetName(const std::string& relative) {
    std::string name;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        std::string_view part(relative.data() + start, end - start);
        if (part == "..") return {};
        if (!part.empty() && part != ".") {
            if (!name.empty()) name += '/';
            name += part;
        }
        start = end + 1;
    }
    return name;
}

std::optional<std::string> FileSystem::ReadAsset(const std::string& relative) {
    std::string name = AssetName(relative);
    if (name.empty()) return std::nullopt;
    return Assets().Read(name);
}

bool FileSystem::AssetExists(const std::string& relative) {
    std::string name = AssetName(relative);
    return !name.empty() && Assets().Exists(name);
}

}  // namespace runtime
