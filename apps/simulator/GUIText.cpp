/*
 * Draws its own text centred in the rectangle; the caption from the content is stored by the base
 * but not drawn here.
 */
#include "apps/simulator/GUIText.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/imgui/GUI.h"

namespace apps {

void GUIText::Initialize(const runtime::GUIContent& content, const runtime::ScreenRect& rect) {
    GUIView::Initialize(content, rect);
    // Starts from a fresh style, so a repeated call drops earlier style changes.
    _style = runtime::GUIStyle{};
    _style.alignment = runtime::TextAnchor::MiddleCenter;
}

void GUIText::Initialize(const runtime::GUIContent& content, const runtime::ScreenRect& rect,
                         const std::string& text) {
    Initialize(content, rect);
    _text = text;
}

void GUIText::VisitFields(runtime::FieldVisitor& visitor) {
    GUIView::VisitFields(visitor);
    visitor.Visit("_text", _text);
}

void GUIText::Draw() {
    // Read at each draw, so a changed skin font size shows at once.
    _style.fontSize = runtime::GUI::skin().label.fontSize;
    runtime::GUI::Label(_rect, _text, _style);
}

}  // namespace apps
