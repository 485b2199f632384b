#pragma once

#include <memory>
#include <vector>

#include "runtime/app/Subsystem.h"

namespace runtime {

class Engine;
class Tween;

// Plays every tween after the per-frame callbacks and routines, with the frame's game time.
class TweenManager final : public Subsystem {
public:
    // The engine's tween manager, added to it when missing.
    static TweenManager& Ensure(Engine& engine);

    // Plays a tween from the next manager step on.
    void Add(std::shared_ptr<Tween> tween);
    // Kills every tween (completing them first when asked).
    void KillAll(bool complete = false);
    // Tweens not yet killed.
    size_t ActiveCount() const;

    void AfterUpdate(float deltaTime) override;

private:
    std::vector<std::shared_ptr<Tween>> m_Tweens;
};

}  // namespace runtime
