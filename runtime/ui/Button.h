#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "runtime/assets/Serializable.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {

class GameObject;
class Graphic;

// One click binding from a scene file: a method (registered with UiMethods) on a target object.
struct ButtonCall : Serializable {
    Ref<GameObject> target;
    std::string method;
    void VisitFields(FieldVisitor& v) override;
};

// A pressable control. A press and a release on it give a click, which runs the file's bindings in
// order and then the listeners added in code. Tints its object's graphic by state, and a press
// sinks it to a smaller scale and lets it spring back (drawing only, on real time).
class Button : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Adds a click listener; returns its token.
    int AddListener(std::function<void()> listener);
    // Removes a listener by token.
    void RemoveListener(int token);
    // Removes every listener added in code (file bindings stay).
    void RemoveAllListeners();
    // Runs the click: file bindings, then listeners. Does nothing when not interactable.
    void Click();
    // Pointer state, set by the event system.
    void SetPressed(bool pressed);
    bool IsPressed() const { return m_Pressed; }
    // The graphic tinted by state (this object's first graphic).
    Graphic* TargetGraphic() const;
    // The scale the press animation draws the button at now (1 at rest).
    float PressScale() const { return m_Scale; }

private:
    void ApplyTint();
    void AnimatePress();

    bool _interactable = true;
    glm::vec4 _normalColor{1.f};
    glm::vec4 _pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Scale a press sinks the button to, and the seconds it takes to get there (and back).
    float _pressScale = 0.92f;
    float _pressSeconds = 0.07f;
    std::vector<ButtonCall> _onClick;
    std::vector<std::pair<int, std::function<void()>>> m_Listeners;
    int m_NextToken = 1;
    bool m_Pressed = false;
    float m_Scale = 1.f;
    // Seconds a press keeps the button down after it began, so that a quick tap still shows.
    float m_HoldDown = 0.f;
};

}  // namespace runtime
