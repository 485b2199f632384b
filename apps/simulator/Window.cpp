/*
 * Ties a scene object to a text element and switches both between shown and hidden. The
 * constructor leaves the window hidden, and showing or hiding changes the label, the flag and the
 * object's active state together. Both references are looked up on each call, since the object may
 * have been destroyed meanwhile.
 */
#include "apps/simulator/Window.h"

#include "apps/exceptions/ArgumentNullException.h"
#include "runtime/app/Application.h"
#include "runtime/scene/SceneManager.h"

namespace apps {

Window::Window(const std::shared_ptr<runtime::GameObject>& gameObject) {
    if (!gameObject) throw ArgumentNullException("gameObject");
    _gameObject = gameObject;
    runtime::DontDestroyOnLoad(*gameObject);
    auto text = gameObject->AddComponent<GUIText>();
    text->Initialize(runtime::GUIContent{""},
                     runtime::ScreenRect{static_cast<float>(runtime::Screen::Width() / 2),
                                         static_cast<float>(runtime::Screen::Height() / 2), 0.f, 0.f});
    _text = text;
    // Comes last because it reaches the label and the object through the two references set above.
    HideWindow();
}

void Window::ShowWindow(const std::string& placementName) {
    // A window whose object was destroyed (a destroyed banner) cannot show again.
    runtime::GameObject* object = _gameObject.Get();
    if (object == nullptr) return;
    if (GUIText* label = _text.Get()) label->SetText(placementName);
    isEnable = true;
    object->SetActive(true);
}

void Window::HideWindow() {
    if (GUIText* label = _text.Get()) label->SetText("");
    isEnable = false;
    if (runtime::GameObject* object = _gameObject.Get()) object->SetActive(false);
}

}  // namespace apps
