#include "apps/simulator/GUIView.h"

#include <optional>

#include "runtime/app/Application.h"
#include "runtime/imgui/GUI.h"

namespace apps {

namespace {
std::optional<float>& Scaling() {
    static std::optional<float> s_HeightScaling;
    return s_HeightScaling;
}
}  // namespace

float GUIView::heightScaling() {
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

void GUIView::OnGUI() {
    if (!isEnable) return;
    int fontSize = static_cast<int>(35.f * heightScaling());
    auto& skin = runtime::GUI::skin();
    skin.label.fontSize = fontSize;
    skin.box.fontSize = fontSize;
    skin.button.fontSize = fontSize;
    Draw();
}

}  // namespace apps
