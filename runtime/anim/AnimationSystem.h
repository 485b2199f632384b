#pragma once

#include <cstddef>
#include <vector>

#include "runtime/app/Subsystem.h"

namespace runtime {

class Animator;
class Engine;

// Steps every enabled animator after the per-frame callbacks and routines.
class AnimationSystem final : public Subsystem {
public:
    ~AnimationSystem() override;
    // The engine's animation system, added to it when missing.
    static AnimationSystem& Ensure(Engine& engine);
    // The current engine's animation system, or null.
    static AnimationSystem* Current();

    void AfterUpdate(float deltaTime) override;
    // Enabled animators.
    size_t AnimatorCount() const { return m_Animators.size(); }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    std::vector<Animator*> m_Animators;
};

}  // namespace runtime
