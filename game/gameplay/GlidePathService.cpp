/*
 * Runs a transform along a fixed list of positions. The constructor copies the positions, and
 * StartTween builds a path tween from them, sets its ease and end callback, and stores it in the
 * base class's _tween.
 */
#include "game/gameplay/GlidePathService.h"

#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tweens.h"

GlidePathService::GlidePathService(runtime::Transform& objectToMove,
                                   const std::vector<runtime::Ref<runtime::GameObject>>& path, float duration,
                                   std::function<void()> endAction)
    : GlideService(objectToMove, duration), _wayPointsTransform(path), _endAction(std::move(endAction)) {
    _wayPoints.reserve(path.size());
    // Way-points whose object is gone are skipped, so _wayPoints can be shorter than path.
    for (const auto& point : path)
        if (runtime::GameObject* object = point.Get()) _wayPoints.push_back(object->GetTransform().GetPosition());
}

GlidePathService::GlidePathService(runtime::Transform& objectToMove,
                                   const std::vector<runtime::Ref<runtime::GameObject>>& path, float duration)
    : GlidePathService(objectToMove, path, duration, nullptr) {}

void GlidePathService::StartTween() {
    runtime::Transform* target = objectToMove();
    if (target == nullptr) return;
    auto path = runtime::Tweens::Path(*target, _wayPoints, _duration, _pathType, runtime::PathMode::Full3D, 10);
    path->SetOptions(isLooping || isPathClosed, runtime::AxisNone, runtime::AxisNone);
    path->SetLoops(_loops);
    path->SetLookAt(_lookAtSpeed);
    _tween = path;
    // Linear easing keeps the speed even along the whole path.
    _tween->SetEase(runtime::Ease::Linear);
    _tween->SetLoops(isLooping ? -1 : _loops);
    // The callback holds its own copy of the end action, so it does not reach back into this
    // service.
    std::function<void()> endAction = _endAction;
    _tween->OnComplete([endAction] {
        if (endAction) endAction();
    });
    // Comes last because the base step marks whatever _tween holds; earlier it would find the
    // previous tween or none.
    GlideService::StartTween();
}
