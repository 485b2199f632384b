#pragma once

#include "runtime/components/Component.h"
#include "runtime/imgui/GUIContent.h"
#include "runtime/imgui/ScreenRect.h"

namespace apps {

// One element of a simulated ad window, drawn by the immediate-mode GUI pass while enabled.
class GUIView : public runtime::Component {
public:
    // Screen height / 1920, computed at the first use of the class.
    static float heightScaling();
    // Computes the scaling again from the current screen (tests that change the screen size).
    static void ResetScaling();

    // Stores caption and rectangle and enables the element.
    virtual void Initialize(const runtime::GUIContent& content, const runtime::ScreenRect& rect);
    // Draws the element.
    virtual void Draw() = 0;
    // Sizes the skin's fonts for the reference screen, then draws.
    void OnGUI() override;
    // The shown flag, caption and rectangle (x, y, width, height).
    void VisitFields(runtime::FieldVisitor& visitor) override;

    // The rectangle the element was given.
    const runtime::ScreenRect& rect() const { return _rect; }
    // The caption the element was given.
    const runtime::GUIContent& content() const { return _content; }

    bool isEnable = false;

protected:
    runtime::GUIContent _content;
    runtime::ScreenRect _rect;
};

}  // namespace apps
