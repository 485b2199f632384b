#pragma once

#include <glm/vec3.hpp>

#include "game/common/Action.h"
#include "game/common/ActionList.h"
#include "runtime/components/Component.h"
#include "runtime/coroutines/Coroutine.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace runtime

// The movable anchor of a rope: a tap selects it, a tap on another rope obstacle sends the
// selected one there. At most one is selected at a time (ActivatedHandler).
class RopeObstacle : public runtime::Component {
public:
    // Joins the broadcast, fills an empty body reference, watches scene loads for the global flag.
    void Awake() override;
    // Leaves the broadcast and ends its routines.
    void OnDestroy() override;
    // The selection rule.
    void OnTap() override;
    // Shows the selection mark while selected.
    void LateUpdate() override;

    // Toggles the selection (editor binding; the game does not call it).
    void Activate();
    // Sets off towards a point when selected; otherwise does nothing.
    void StartMove(const glm::vec3& destinationPoint);

    bool isActivated = false;
    // The destination of the current trip.
    const glm::vec3& destinationPoint() const { return _destinationPoint; }
    // The tap collider.
    runtime::Collider* tapCollider() const { return _cllider.Get(); }

    void VisitFields(runtime::FieldVisitor& v) override;

    // Sends every selected rope obstacle to a point.
    static inline Main::ActionList<glm::vec3> OnClickedOnEndPoint;

private:
    runtime::Coroutine MoveRoutine();

    float _speed = 60.f;
    runtime::Ref<runtime::Collider> _cllider;
    runtime::Ref<runtime::Rigidbody> _rigidbody;
    runtime::Ref<runtime::GameObject> _selectionMark;
    glm::vec3 _destinationPoint{0.f};
    Main::Action<glm::vec3> m_StartMove;
};
