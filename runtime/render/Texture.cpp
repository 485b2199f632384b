/*
 * Decodes image files into RGBA8 pixels in memory and shares them through one cache keyed by path.
 * SetPixels on a loaded texture therefore shows for everyone who loaded that path, while Solid
 * makes a new texture per call.
 */
#include "runtime/render/Texture.h"

#include <stb_image.h>

#include <map>

#include "runtime/assets/FileSystem.h"
#include "runtime/log/Log.h"

namespace runtime {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : m_Width(width), m_Height(height), m_Pixels(std::move(rgba)) {}

std::shared_ptr<Texture> Texture::Load(const std::string& assetPath) {
    // The cache holds a reference, so loaded textures outlive their users. Failures are not
    // stored, so a later call tries again.
    static std::map<std::string, std::shared_ptr<Texture>> s_Cache;
    if (auto it = s_Cache.find(assetPath); it != s_Cache.end()) return it->second;
    std::optional<std::string> bytes = FileSystem::ReadAsset(assetPath);
    if (!bytes) {
        Log::Error("Texture '" + assetPath + "': file not found");
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                          static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Texture '" + assetPath + "': " + stbi_failure_reason());
        return nullptr;
    }
    // The decoder was asked for 4 channels, so a 2x3 image copies 24 bytes whatever the file's own
    // channel count.
    auto texture = std::make_shared<Texture>(w, h, std::vector<uint8_t>(data, data + size_t(w) * h * 4));
    stbi_image_free(data);
    s_Cache[assetPath] = texture;
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return std::make_shared<Texture>(1, 1, std::vector<uint8_t>{r, g, b, a});
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    m_Width = width;
    m_Height = height;
    m_Pixels = std::move(rgba);
    ++m_Version;
}

}  // namespace runtime
