/*
 * Plays a path tween on the target when the space key goes down. Start reads the way-point
 * positions once, so moving the way-points later does not change the path.
 */
#include "game/gameplay/PlayerMover.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/input/Input.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tweens.h"

void PlayerMover::Start() {
    // Emptied first so that a repeated Start would not append the points twice.
    _wayPoints.clear();
    for (const auto& point : _wayPointsTransform)
        if (runtime::GameObject* object = point.Get()) _wayPoints.push_back(object->GetTransform().GetPosition());
}

void PlayerMover::Update() {
    if (runtime::Input::GetKeyDown(kSpaceKey))
        if (runtime::GameObject* target = _target.Get())
            _testTween = runtime::Tweens::Path(target->GetTransform(), _wayPoints, 5.f, _pathType,
                                               runtime::PathMode::Full3D, 10);
    if (_testTween) {
        _testTween->SetEase(runtime::Ease::InOutFlash);
        _testTween->SetLoops(1);
    }
}

void PlayerMover::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_target", _target);
    v.Visit("_pathType", _pathType);
    v.Visit("_wayPointsTransform", _wayPointsTransform);
}
