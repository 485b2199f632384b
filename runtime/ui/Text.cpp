/*
 * Draws a label by turning its string into one textured quad per glyph, and loads its font lazily.
 * Populate takes the element's pixel rectangle from its RectTransform, has the font break the text
 * into lines, then places each line by the alignment and walks the glyphs along a pen position.
 * LineCount runs the same layout in canvas units without drawing. Both go through GetFont, which
 * fills a cached pointer that reading the fields clears.
 */
#include "runtime/ui/Text.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/render/DrawList2D.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/RectTransform.h"

namespace runtime {

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Visit("text", _text);
    v.Visit("font", _font);
    v.Visit("fontSize", _fontSize);
    v.Visit("alignment", _alignment);
    v.Visit("wrap", _wrap);
    // Reading may have changed the font name, so the cached font is dropped and GetFont resolves
    // the new name on its next call.
    if (v.IsReading()) m_Font.reset();
}

std::shared_ptr<Font> Text::GetFont() {
    if (!m_Font) m_Font = _font.empty() ? Font::Default() : Font::Load(_font);
    return m_Font;
}

int Text::LineCount() {
    RectTransform* rect = GetRectTransform();
    std::shared_ptr<Font> font = GetFont();
    if (!rect || !font) return 0;
    // Nothing is scaled here: font size and width are both in canvas units. Without wrapping the
    // width passed is 0.
    return int(font->Layout(_text, float(_fontSize), _wrap ? rect->GetRect().Size().x : 0.f).size());
}

void Text::Populate(DrawList2D& list) {
    RectTransform* rect = GetRectTransform();
    std::shared_ptr<Font> font = GetFont();
    if (!rect || !font || _text.empty()) return;
    Canvas* canvas = rect->GetCanvas();
    float scale = canvas ? canvas->ScaleFactor() : 1.f;
    glm::vec2 a, b;
    rect->GetScreenRect(a, b);
    // The rectangle is in screen pixels, so the font size must be brought to pixels too. Size 14
    // on a canvas scaled by 2 is laid out at 28.
    float size = float(_fontSize) * scale;
    std::vector<Font::Line> lines = font->Layout(_text, size, _wrap ? b.x - a.x : 0.f);
    float lineHeight = font->LineHeight(size);
    float total = lineHeight * float(lines.size());
    // The anchor value counts row by row in threes: 5 gives column 2 and row 1, so right-aligned
    // and vertically centred.
    int column = int(_alignment) % 3, row = int(_alignment) / 3;
    // Centring uses the height of the whole block: between y 100 and 200, a total of 40 starts at
    // 130. Text taller than the rectangle gets a top above it, as nothing is clamped.
    float top = row == 0 ? a.y : row == 1 ? 0.5f * (a.y + b.y - total) : b.y - total;
    glm::vec4 color = _color * GetTint();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Font::Line& line = lines[i];
        float x = column == 0 ? a.x : column == 1 ? 0.5f * (a.x + b.x - line.width) : b.x - line.width;
        // Screen y grows downwards, so each line moves down by one line height, and the ascent
        // leads from the line's top to its baseline.
        float baseline = top + float(i) * lineHeight + font->Ascent(size);
        for (uint32_t cp : line.codepoints) {
            Font::Glyph g = font->GetGlyph(cp, size);
            // A space adds no quad but still moves the pen by its advance below.
            if (cp != ' ')
                list.AddQuad({x + g.x0, baseline + g.y0}, {x + g.x1, baseline + g.y1}, {g.u0, g.v0}, {g.u1, g.v1},
                             color, font->Atlas());
            x += g.advance;
        }
    }
}

}  // namespace runtime
