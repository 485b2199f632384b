#include "apps/simulator/GUIButton.h"

#include "runtime/imgui/GUI.h"

namespace apps {

void GUIButton::Initialize(const runtime::GUIContent& content, const runtime::ScreenRect& rect,
                           std::function<void()> onClick) {
    GUIView::Initialize(content, rect);
    _onClick = std::move(onClick);
}

void GUIButton::Draw() {
    if (runtime::GUI::Button(_rect, _content.text) && _onClick) {
        // A copy: the callback may hide the window and so replace or drop this button's state.
        auto onClick = _onClick;
        onClick();
    }
}

}  // namespace apps
