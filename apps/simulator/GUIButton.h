#pragma once

#include <functional>

#include "apps/simulator/GUIView.h"

namespace apps {

// A button that runs its callback when tapped.
class GUIButton : public GUIView {
public:
    using GUIView::Initialize;
    // Stores caption, rectangle and callback and enables the button.
    virtual void Initialize(const runtime::GUIContent& content, const runtime::ScreenRect& rect,
                            std::function<void()> onClick);
    void Draw() override;

protected:
    std::function<void()> _onClick;
};

}  // namespace apps
