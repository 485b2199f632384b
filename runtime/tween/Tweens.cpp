#include "runtime/tween/Tweens.h"

#include <stdexcept>

#include "runtime/app/Engine.h"
#include "runtime/tween/TweenManager.h"

namespace runtime {

std::shared_ptr<PathTween> Tweens::Path(Transform& target, std::vector<glm::vec3> wayPoints, float duration,
                                        PathType type, PathMode mode, int resolution) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) throw std::logic_error("tweens need a running engine");
    auto tween = std::make_shared<PathTween>(target, std::move(wayPoints), duration, type, mode, resolution);
    TweenManager::Ensure(*engine).Add(tween);
    return tween;
}

void Tweens::KillAll(bool complete) {
    if (Engine* engine = Engine::Current())
        if (auto* manager = engine->GetSubsystem<TweenManager>()) manager->KillAll(complete);
}

}  // namespace runtime
