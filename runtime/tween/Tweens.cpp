/*
 * Builds tweens as shared objects and registers them with the running engine's TweenManager. The
 * caller gets the same pointer the manager holds, so ease, loops and callbacks can still be set
 * before the next step.
 */
#include "runtime/tween/Tweens.h"

#include <stdexcept>

#include "runtime/app/Engine.h"
#include "runtime/tween/TweenManager.h"

namespace runtime {

namespace {
// Hands a new tween to the current engine's manager.
template <class T>
std::shared_ptr<T> Play(std::shared_ptr<T> tween) {
    Engine* engine = Engine::Current();
    // Throwing here means that callers needn't check the returned pointer for null.
    if (engine == nullptr) throw std::logic_error("tweens need a running engine");
    TweenManager::Ensure(*engine).Add(tween);
    return tween;
}
}  // namespace

std::shared_ptr<PathTween> Tweens::Path(Transform& target, std::vector<glm::vec3> wayPoints, float duration,
                                        PathType type, PathMode mode, int resolution) {
    return Play(std::make_shared<PathTween>(target, std::move(wayPoints), duration, type, mode, resolution));
}

std::shared_ptr<ValueTween> Tweens::Value(Object* target, float from, float to, float duration,
                                          std::function<void(float)> apply) {
    return Play(std::make_shared<ValueTween>(target, from, to, duration, std::move(apply)));
}

void Tweens::KillAll(bool complete) {
    // Looks the manager up without Ensure, so none is created just to be emptied; without an
    // engine nothing happens.
    if (Engine* engine = Engine::Current())
        if (auto* manager = engine->GetSubsystem<TweenManager>()) manager->KillAll(complete);
}

}  // namespace runtime
