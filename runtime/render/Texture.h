#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace runtime {

// An RGBA8 image kept in memory; the renderer uploads it when first drawn or after a change.
class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba);
    // The image at an asset path (PNG, JPG, ...), cached by path; null with an error line when unreadable.
    static std::shared_ptr<Texture> Load(const std::string& assetPath);
    // A 1x1 image of one colour.
    static std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    // Replaces the pixels (same or new size) and marks the texture changed.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Single-channel images (font atlases) are sampled as alpha with white colour.
    bool IsAlphaOnly() const { return m_AlphaOnly; }
    // Marks the image as alpha-only; Pixels then hold one byte per pixel.
    void SetAlphaOnly(bool alphaOnly) { m_AlphaOnly = alphaOnly; }
    // Incremented by every change.
    uint64_t Version() const { return m_Version; }

private:
    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
    bool m_AlphaOnly = false;
    uint64_t m_Version = 1;
};

}  // namespace runtime
