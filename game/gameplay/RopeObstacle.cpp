/*
 * Lets the player pick one rope anchor and send it to another by two taps. The first tap sets the
 * anchor's own isActivated and the global flag; a tap on a second anchor broadcasts that anchor's
 * position to all of them, and StartMove() acts only on the selected one. MoveRoutine() then
 * advances the body one fixed step at a time until it arrives.
 */
#include "game/gameplay/RopeObstacle.h"

#include <glm/gtx/norm.hpp>

#include "game/gameplay/ActivatedHandler.h"
#include "game/gameplay/MoveTowards.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

void RopeObstacle::Awake() {
    if (!_rigidbody.IsAssigned())
        if (auto* found = GetGameObject().GetComponentInChildren<runtime::Rigidbody>(true))
            _rigidbody = runtime::Ref<runtime::Rigidbody>::FromRaw(found);
    ActivatedHandler::WatchSceneLoads();
    // Kept as a member so that OnDestroy() can remove this same action; it captures this and must
    // not stay in the static list after the object is gone.
    m_StartMove = Main::Action<glm::vec3>([this](glm::vec3 point) { StartMove(point); });
    OnClickedOnEndPoint.Add(m_StartMove);
}

void RopeObstacle::OnDestroy() {
    OnClickedOnEndPoint.Remove(m_StartMove);
    StopAllCoroutines();
}

void RopeObstacle::OnTap() {
    // With nothing selected the tap selects. With a selection elsewhere it names the destination.
    // A tap on the selected anchor itself matches neither branch and changes nothing.
    if (!ActivatedHandler::isSometgingActivated) {
        isActivated = !isActivated;
        ActivatedHandler::isSometgingActivated = true;
    } else if (!isActivated) {
        OnClickedOnEndPoint.Invoke(GetTransform().GetPosition());
        ActivatedHandler::isSometgingActivated = false;
    }
}

void RopeObstacle::LateUpdate() {
    // The state is compared first, so SetActive() is called only when the selection has changed.
    if (runtime::GameObject* mark = _selectionMark.Get(); mark && mark->ActiveSelf() != isActivated)
        mark->SetActive(isActivated);
}

void RopeObstacle::Activate() { isActivated = !isActivated; }

void RopeObstacle::StartMove(const glm::vec3& destinationPoint) {
    if (!isActivated) return;
    // Deselected before the trip starts, so a later broadcast does not redirect this anchor unless
    // it is selected again.
    isActivated = false;
    _destinationPoint = destinationPoint;
    StartCoroutine(MoveRoutine());
}

runtime::Coroutine RopeObstacle::MoveRoutine() {
    co_await runtime::WaitForFixedUpdate{};
    runtime::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr) co_return;
    // The step is the speed times the fixed time step: 60 units per second at 0.02 seconds allows
    // 1.2 units.
    body->MovePosition(
        gameplay::MoveTowards(body->GetPosition(), _destinationPoint, _speed * runtime::Time::FixedDeltaTime()));
    // Squared distances are compared, so the arrival limit is a squared length too. Each further
    // step is a fresh coroutine.
    if (glm::distance2(body->GetPosition(), _destinationPoint) >= gameplay::kArrivalSquaredDistance) {
        StartCoroutine(MoveRoutine());
    } else if (runtime::Collider* collider = _cllider.Get()) {
        collider->SetEnabled(false);
    }
}

void RopeObstacle::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_speed", _speed);
    v.Visit("_cllider", _cllider);
    v.Visit("_rigidbody", _rigidbody);
    v.Visit("_selectionMark", _selectionMark);
    v.Visit("isActivated", isActivated);
}
