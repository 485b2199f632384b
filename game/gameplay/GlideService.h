#pragma once

#include <memory>

#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
class Transform;
class Tween;
}  // namespace runtime

// Base of the tween wrappers: moves one transform over a duration.
class GlideService {
public:
    // A service moving objectToMove over duration seconds.
    GlideService(runtime::Transform& objectToMove, float duration);
    virtual ~GlideService() = default;

    // Marks the current tween to be disposed of when it completes; nothing without a tween.
    virtual void StartTween();
    // Kills the current tween without completing it (its completion callback does not run).
    virtual void StopTween();

    // The running tween, or null before the first start.
    const std::shared_ptr<runtime::Tween>& tween() const { return _tween; }
    // The tween duration in seconds.
    float duration() const { return _duration; }

protected:
    // The moved transform, or null once its object is gone.
    runtime::Transform* objectToMove() const;

    runtime::Ref<runtime::GameObject> _objectToMove;
    float _duration = 5.f;
    std::shared_ptr<runtime::Tween> _tween;
};
