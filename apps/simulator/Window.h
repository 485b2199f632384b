#pragma once

#include <memory>
#include <string>

#include "apps/simulator/GUIText.h"
#include "runtime/scene/GameObject.h"

namespace apps {

// One simulated ad window: a scene object kept across loads with its view elements, the first of
// which shows the placement name.
class Window {
public:
    // Takes the window's object (refused when absent), keeps it across loads, adds the text, hides it.
    explicit Window(const std::shared_ptr<runtime::GameObject>& gameObject);

    // Shows the window with the placement name as its text.
    void ShowWindow(const std::string& placementName);
    // Hides the window and clears its text.
    void HideWindow();

    // The window's scene object while it lives, or null.
    runtime::GameObject* gameObject() const { return _gameObject.Get(); }
    // The element that shows the placement name, or null once the object is gone.
    GUIText* text() const { return _text.Get(); }

    bool isEnable = false;

private:
    runtime::Ref<runtime::GameObject> _gameObject;
    runtime::Ref<GUIText> _text;
};

}  // namespace apps
