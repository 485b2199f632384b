#pragma once

#include <memory>
#include <string>
#include <vector>

namespace runtime {

class Texture;

// A TrueType font baked into an alpha atlas (Latin-1 range) for drawing and measuring text.
class Font {
public:
    // One laid-out line: its characters (code points) and its width in pixels.
    struct Line {
        std::vector<uint32_t> codepoints;
        float width = 0.f;
    };
    // Where a character's quad goes relative to the pen, and its atlas coordinates.
    struct Glyph {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
        float advance;
    };

    // The font at an asset path, cached; null with an error line when unreadable.
    static std::shared_ptr<Font> Load(const std::string& assetPath);
    // The font shipped with the game.
    static std::shared_ptr<Font> Default();
    ~Font();

    // Line height in pixels at a pixel size.
    float LineHeight(float pixelSize) const;
    // Distance from a line's top to its baseline at a pixel size.
    float Ascent(float pixelSize) const;
    // Width of a run of text in pixels.
    float Measure(const std::string& utf8, float pixelSize) const;
    // Breaks text into lines at newlines and, when maxWidth > 0, between words to fit maxWidth.
    std::vector<Line> Layout(const std::string& utf8, float pixelSize, float maxWidth) const;
    // The glyph of a code point scaled to a pixel size (unknown characters show as '?').
    Glyph GetGlyph(uint32_t codepoint, float pixelSize) const;
    // The atlas (alpha only).
    const std::shared_ptr<Texture>& Atlas() const { return m_Atlas; }

    // Decodes UTF-8 into code points (invalid bytes become U+FFFD).
    static std::vector<uint32_t> Decode(const std::string& utf8);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    std::shared_ptr<Texture> m_Atlas;
};

}  // namespace runtime
