#pragma once

#include <glm/vec3.hpp>

#include "game/common/Action.h"
#include "runtime/components/Component.h"
#include "runtime/coroutines/Coroutine.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace runtime

// A movable box: each tap toggles its selection; a tap on an end point sends every selected box
// there, backing towards it.
class ControllBox : public runtime::Component {
public:
    // Joins the end points' broadcast and fills an empty body reference.
    void Awake() override;
    // Leaves the broadcast and ends its routines.
    void OnDestroy() override;
    // Toggles the selection.
    void OnTap() override;
    // Shows the selection mark while selected.
    void LateUpdate() override;

    // Toggles the selection (editor binding; the game does not call it).
    void Activate();
    // Sets off towards a point when selected, turned so that it backs towards it; otherwise nothing.
    void StartMove(const glm::vec3& destinationPoint);

    bool isActivated = false;
    // The destination of the current trip.
    const glm::vec3& destinationPoint() const { return _destinationPoint; }
    // Unit vector from the destination to the box at the start of the trip.
    const glm::vec3& direction() const { return _direction; }
    // The tap collider.
    runtime::Collider* tapCollider() const { return _cllider.Get(); }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    runtime::Coroutine MoveRoutine();

    float _speed = 0.5f;
    runtime::Ref<runtime::Collider> _cllider;
    runtime::Ref<runtime::Rigidbody> _rigidbody;
    runtime::Ref<runtime::GameObject> _selectionMark;
    glm::vec3 _destinationPoint{0.f};
    glm::vec3 _direction{0.f};
    Main::Action<glm::vec3> m_StartMove;
};
