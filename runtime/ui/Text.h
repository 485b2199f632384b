#pragma once

#include <memory>
#include <string>

#include "runtime/imgui/GUIStyle.h"
#include "runtime/ui/Graphic.h"

namespace runtime {

class Font;

// A label: text in a font at a size (canvas units), colour, alignment and optional word wrapping.
class Text : public Graphic {
public:
    Text() { _color = glm::vec4(0.196f, 0.196f, 0.196f, 1.f); }
    void VisitFields(FieldVisitor& v) override;
    void Populate(DrawList2D& list) override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor anchor) { _alignment = anchor; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    // The font, loaded on first use (the shipped font unless the file names another).
    std::shared_ptr<Font> GetFont();
    // Number of lines the text takes in its rectangle.
    int LineCount();

private:
    std::string _text;
    std::string _font;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    std::shared_ptr<Font> m_Font;
};

}  // namespace runtime
