#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "runtime/tween/PathTween.h"
#include "runtime/tween/ValueTween.h"

namespace runtime {

class Transform;

// Makes tweens and hands them to the current engine's tween manager; they play at once.
class Tweens {
public:
    // A path tween of target from its position through wayPoints over duration seconds.
    static std::shared_ptr<PathTween> Path(Transform& target, std::vector<glm::vec3> wayPoints, float duration,
                                           PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                                           int resolution = 10);
    // A tween of a number from..to over duration seconds, applied through apply while target lives.
    static std::shared_ptr<ValueTween> Value(Object* target, float from, float to, float duration,
                                             std::function<void(float)> apply);
    // Kills every tween of the current engine.
    static void KillAll(bool complete = false);
};

}  // namespace runtime
