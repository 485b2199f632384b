#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/data/FieldKey.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
}

namespace Main::Tutorial {

// The hint of a tutorial level: once the level runs, a pulsing hand hovers over what to tap next
// (each object to select, then where to send them) until the player makes the first send of the
// attempt, and again on every attempt until the level is won; the save remembers the win, so the
// hint never shows again.
class TutorialHint : public runtime::Component {
public:
    // Records where the objects to select stand and hides the hand.
    void Start() override;
    // Moves the hand to the current step, or hides it.
    void Update() override;

    // True once the level was won with the hint (saved).
    bool isDone();
    // The object the hand points at, or null while it is hidden.
    runtime::GameObject* currentTarget() const { return m_Target.Get(); }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    runtime::GameObject* NextTarget() const;
    bool AnyMoved() const;
    void Hide();

    // Objects to select (rope obstacles or boxes), in tapping order.
    std::vector<runtime::Ref<runtime::GameObject>> _select;
    // Where the selection is sent (a rope obstacle or an end point).
    runtime::Ref<runtime::GameObject> _destination;
    // The hand, moved over the current step.
    runtime::Ref<runtime::GameObject> _hand;
    float _height = 1.2f;
    float _pulseSpeed = 5.f;
    // 1 once the level was won.
    Engine::Data::FieldKey<int> _done;

    std::vector<glm::vec3> m_StartPositions;
    runtime::Ref<runtime::GameObject> m_Target;
    float m_Clock = 0.f;
};

}  // namespace Main::Tutorial
