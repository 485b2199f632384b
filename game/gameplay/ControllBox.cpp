/*
 * Moves a selected box to a tapped end point. Taps flip isActivated, LateUpdate copies it to the
 * mark, and the end points' shared OnActivate list calls StartMove, which stores the trip and
 * starts MoveRoutine. That routine makes one physics step per run and starts itself again until
 * the box is close enough.
 */
#include "game/gameplay/ControllBox.h"

#include <glm/gtx/norm.hpp>

#include "game/gameplay/EndPoint.h"
#include "game/gameplay/MoveTowards.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

void ControllBox::Awake() {
    if (!_rigidbody.IsAssigned())
        if (auto* found = GetGameObject().GetComponent<runtime::Rigidbody>())
            _rigidbody = runtime::Ref<runtime::Rigidbody>::FromRaw(found);
    // Kept in a member because OnDestroy must hand the same action to Remove.
    m_StartMove = Main::Action<glm::vec3>([this](glm::vec3 point) { StartMove(point); });
    EndPoint::OnActivate.Add(m_StartMove);
}

void ControllBox::OnDestroy() {
    // The action captures this, so it must leave the static list before the box is gone.
    EndPoint::OnActivate.Remove(m_StartMove);
    StopAllCoroutines();
}

void ControllBox::OnTap() { isActivated = !isActivated; }

void ControllBox::LateUpdate() {
    if (runtime::GameObject* mark = _selectionMark.Get(); mark && mark->ActiveSelf() != isActivated)
        mark->SetActive(isActivated);
}

void ControllBox::Activate() { isActivated = !isActivated; }

void ControllBox::StartMove(const glm::vec3& destinationPoint) {
    if (!isActivated) return;
    // A trip uses up the selection: the box needs a new tap before another end point can move it.
    isActivated = false;
    _destinationPoint = destinationPoint;
    glm::vec3 away = GetTransform().GetPosition() - destinationPoint;
    // A box at (3,0,0) sent to (1,0,0) gets (1,0,0). Normalizing a zero offset would give NaN,
    // hence the test.
    _direction = glm::length2(away) > 0.f ? glm::normalize(away) : glm::vec3(0.f);
    GetTransform().SetForward(_direction);
    StartCoroutine(MoveRoutine());
}

runtime::Coroutine ControllBox::MoveRoutine() {
    co_await runtime::WaitForFixedUpdate{};
    runtime::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr) co_return;
    body->MovePosition(gameplay::MoveTowards(GetTransform().GetPosition(), _destinationPoint,
                                             _speed * runtime::Time::FixedDeltaTime()));
    // The threshold is a squared distance: 0.05 means about 0.22 units from the point.
    if (glm::distance2(GetTransform().GetPosition(), _destinationPoint) >= gameplay::kArrivalSquaredDistance) {
        StartCoroutine(MoveRoutine());
    } else if (runtime::Collider* collider = _cllider.Get()) {
        collider->SetEnabled(false);
    }
}

void ControllBox::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_speed", _speed);
    v.Visit("_cllider", _cllider);
    v.Visit("_rigidbody", _rigidbody);
    v.Visit("_selectionMark", _selectionMark);
    v.Visit("isActivated", isActivated);
}
