/*
 * Bakes the characters 32 to 255 of a TrueType font into one atlas at 64 pixels, then answers each
 * size request by scaling those baked numbers instead of drawing glyphs again. Load fills the
 * metrics, the glyph table and the atlas. Measure and Layout pass their text through Decode and
 * add up the advances that GetGlyph returns, so both agree on widths.
 */
#include "runtime/ui/Font.h"

#include <stb_truetype.h>

#include <map>

#include "runtime/assets/FileSystem.h"
#include "runtime/log/Log.h"
#include "runtime/render/Texture.h"

namespace runtime {

namespace {
constexpr int kFirst = 32;
constexpr int kCount = 224;  // 32..255
constexpr float kBakeSize = 64.f;
constexpr int kAtlasSize = 1024;
}  // namespace

struct Font::Impl {
    // stb_truetype keeps a pointer into the font bytes rather than a copy, so they must live as
    // long as info.
    std::string data;
    stbtt_fontinfo info;
    stbtt_bakedchar chars[kCount];
    // Descent is negative below the baseline, which is why LineHeight subtracts it.
    float ascent = 0.f, descent = 0.f, lineGap = 0.f;  // at the bake size
};

// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

std::shared_ptr<Font> Font::Default() { return Load("fonts/DejaVuSans.ttf"); }

// The cache shares ownership, so a loaded font stays alive after its users drop it. Failures
// return before the cache is written, so a later call tries the path again.
std::shared_ptr<Font> Font::Load(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<Font>> s_Cache;
    if (auto it = s_Cache.find(assetPath); it != s_Cache.end()) return it->second;
    std::optional<std::string> bytes = FileSystem::ReadAsset(assetPath);
    if (!bytes) {
        Log::Error("Font '" + assetPath + "': file not found");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->m_Impl = std::make_unique<Impl>();
    Impl& impl = *font->m_Impl;
    impl.data = std::move(*bytes);
    // Taken only after the move, so that it points at the bytes where they will stay.
    const auto* raw = reinterpret_cast<const unsigned char*>(impl.data.data());
    if (!stbtt_InitFont(&impl.info, raw, stbtt_GetFontOffsetForIndex(raw, 0))) {
        Log::Error("Font '" + assetPath + "': not a TrueType font");
        return nullptr;
    }
    std::vector<uint8_t> pixels(size_t(kAtlasSize) * kAtlasSize);
    // A result of zero or less means that not all characters fitted; the font is still kept.
    if (stbtt_BakeFontBitmap(raw, 0, kBakeSize, pixels.data(), kAtlasSize, kAtlasSize, kFirst, kCount, impl.chars) <= 0)
        Log::Warning("Font '" + assetPath + "': the atlas is too small for every character");
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    // Font units become pixels at the bake size; at this scale ascent minus descent is 64.
    float scale = stbtt_ScaleForPixelHeight(&impl.info, kBakeSize);
    impl.ascent = ascent * scale;
    impl.descent = descent * scale;
    impl.lineGap = gap * scale;
    font->m_Atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize, std::move(pixels));
    font->m_Atlas->SetAlphaOnly(true);
    s_Cache[assetPath] = font;
    return font;
}

float Font::LineHeight(float pixelSize) const {
    return (m_Impl->ascent - m_Impl->descent + m_Impl->lineGap) * pixelSize / kBakeSize;
}

float Font::Ascent(float pixelSize) const { return m_Impl->ascent * pixelSize / kBakeSize; }

Font::Glyph Font::GetGlyph(uint32_t codepoint, float pixelSize) const {
    // Keeps the table index in range; the U+FFFD that Decode gives for bad input ends up here as
    // '?'.
    if (codepoint < uint32_t(kFirst) || codepoint >= uint32_t(kFirst + kCount)) codepoint = '?';
    const stbtt_bakedchar& c = m_Impl->chars[codepoint - kFirst];
    float s = pixelSize / kBakeSize;
    // Offsets are measured from the baseline and scale with the size, while atlas coordinates are
    // fractions of the atlas and do not: at 32 pixels s is 0.5, yet an x0 of 512 still gives u0 =
    // 0.5.
    return Glyph{c.xoff * s,
                 c.yoff * s,
                 (c.xoff + float(c.x1 - c.x0)) * s,
                 (c.yoff + float(c.y1 - c.y0)) * s,
                 float(c.x0) / kAtlasSize,
                 float(c.y0) / kAtlasSize,
                 float(c.x1) / kAtlasSize,
                 float(c.y1) / kAtlasSize,
                 c.xadvance * s};
}

float Font::Measure(const std::string& utf8, float pixelSize) const {
    float width = 0.f;
    for (uint32_t cp : Decode(utf8)) width += GetGlyph(cp, pixelSize).advance;
    return width;
}

// Empty text still gives one empty line, and a word wider than maxWidth is not split but overflows
// its line.
std::vector<Font::Line> Font::Layout(const std::string& utf8, float pixelSize, float maxWidth) const {
    std::vector<Line> lines(1);
    std::vector<uint32_t> codepoints = Decode(utf8);
    size_t i = 0;
    while (i < codepoints.size()) {
        if (codepoints[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // The next word and the spaces before it go together.
        size_t end = i;
        while (end < codepoints.size() && codepoints[end] == ' ') ++end;
        while (end < codepoints.size() && codepoints[end] != ' ' && codepoints[end] != '\n') ++end;
        float width = 0.f;
        for (size_t k = i; k < end; ++k) width += GetGlyph(codepoints[k], pixelSize).advance;
        Line& line = lines.back();
        // With maxWidth 100, a line of 60 and a next piece of 50 (space 5, word 45), 110 is too
        // wide: the word opens a new line with width 45.
        if (maxWidth > 0.f && !line.codepoints.empty() && line.width + width > maxWidth) {
            lines.emplace_back();
            while (i < end && codepoints[i] == ' ') ++i;  // a wrapped line starts at its word
            width = 0.f;
            for (size_t k = i; k < end; ++k) width += GetGlyph(codepoints[k], pixelSize).advance;
        }
        Line& target = lines.back();
        target.codepoints.insert(target.codepoints.end(), codepoints.begin() + ptrdiff_t(i),
                                 codepoints.begin() + ptrdiff_t(end));
        target.width += width;
        i = end;
    }
    return lines;
}

std::vector<uint32_t> Font::Decode(const std::string& utf8) {
    std::vector<uint32_t> out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A bad lead byte or a sequence cut off by the end of the text costs one byte, so decoding
        // resumes at the next.
        if (extra < 0 || i + size_t(extra) >= utf8.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(valid ? cp : 0xFFFD);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace runtime
