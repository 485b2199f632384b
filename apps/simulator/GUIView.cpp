/*
 * Draws an element only while it is enabled, after setting three shared skin fonts to a size that
 * follows the screen height. The height scale is cached in one static value for all elements, so a
 * changed screen height counts only after ResetScaling.
 */
#include "apps/simulator/GUIView.h"

#include <optional>

#include "runtime/app/Application.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/imgui/GUI.h"

namespace apps {

namespace {
std::optional<float>& Scaling() {
    static std::optional<float> s_HeightScaling;
    return s_HeightScaling;
}
}  // namespace

float GUIView::heightScaling() {
    // A height of 960 gives 0.5; the float divisor keeps the fraction.
    if (!Scaling()) Scaling() = static_cast<float>(runtime::Screen::Height()) / 1920.f;
    return *Scaling();
}

void GUIView::ResetScaling() {
    Scaling().reset();
}

void GUIView::Initialize(const runtime::GUIContent& content, const runtime::ScreenRect& rect) {
    _content = content;
    _rect = rect;
    isEnable = true;
}

void GUIView::VisitFields(runtime::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor.Visit("isEnable", isEnable);
    visitor.Visit("_content", _content.text);
    glm::vec4 rect{_rect.x, _rect.y, _rect.width, _rect.height};
    visitor.Visit("_rect", rect);
    // Written back because the visitor works on a copy and may have changed it.
    _rect = runtime::ScreenRect{rect.x, rect.y, rect.z, rect.w};
}

void GUIView::OnGUI() {
    if (!isEnable) return;
    // The cast drops the fraction: a scale of 0.5 gives 17, not 17.5.
    int fontSize = static_cast<int>(35.f * heightScaling());
    auto& skin = runtime::GUI::skin();
    skin.label.fontSize = fontSize;
    skin.box.fontSize = fontSize;
    skin.button.fontSize = fontSize;
    Draw();
}

}  // namespace apps
