#include "runtime/assets/FileSystem.h"

#include <SDL_rwops.h>

#include <cstdlib>

namespace runtime {

namespace {
std::string& RootStorage() {
    static std::string s_Root = [] {
        const char* env = std::getenv("ROPEGUARD_ASSETS");
        return std::string(env != nullptr ? env : "assets");
    }();
    return s_Root;
}
}  // namespace

void FileSystem::SetAssetsRoot(std::string root) { RootStorage() = std::move(root); }
const std::string& FileSystem::AssetsRoot() { return RootStorage(); }

std::string FileSystem::AssetPath(const std::string& relative) {
    const std::string& root = AssetsRoot();
    if (root.empty()) return relative;
    return root.back() == '/' ? root + relative : root + "/" + relative;
}

std::optional<std::string> FileSystem::ReadText(const std::string& path) {
    // SDL's file layer also reads from inside an Android package.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    char buffer[16384];
    size_t got = 0;
    while ((got = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0) text.append(buffer, got);
    SDL_RWclose(file);
    return text;
}

std::optional<std::string> FileSystem::ReadAsset(const std::string& relative) {
    return ReadText(AssetPath(relative));
}

bool FileSystem::AssetExists(const std::string& relative) {
    SDL_RWops* file = SDL_RWFromFile(AssetPath(relative).c_str(), "rb");
    if (file == nullptr) return false;
    SDL_RWclose(file);
    return true;
}

}  // namespace runtime
