/*
 * Keeps a list of raw pointers to the enabled animators and steps each one after the frame's
 * updates. An animator adds itself when enabled and leaves when disabled or destroyed, and Add and
 * Remove keep its back pointer in step with the list. Ensure creates the system on first use.
 */
#include "runtime/anim/AnimationSystem.h"

#include <algorithm>

#include "runtime/anim/Animator.h"
#include "runtime/app/Engine.h"

namespace runtime {

AnimationSystem::~AnimationSystem() {
    // An animator that outlives the system must not call Remove on it later.
    for (Animator* animator : m_Animators) animator->m_System = nullptr;
}

AnimationSystem& AnimationSystem::Ensure(Engine& engine) {
    if (auto* existing = engine.GetSubsystem<AnimationSystem>()) return *existing;
    auto system = std::make_shared<AnimationSystem>();
    AnimationSystem& ref = *system;
    engine.AddSubsystem(std::move(system));
    return ref;
}

AnimationSystem* AnimationSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSubsystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator& animator) {
    // Adding twice keeps one entry, so an animator is not stepped twice in a frame.
    if (std::find(m_Animators.begin(), m_Animators.end(), &animator) == m_Animators.end())
        m_Animators.push_back(&animator);
    animator.m_System = this;
}

void AnimationSystem::Remove(Animator& animator) {
    std::erase(m_Animators, &animator);
    animator.m_System = nullptr;
}

void AnimationSystem::AfterUpdate(float deltaTime) {
    // A state listener may disable animators: step a copy and skip those that left.
    auto animators = m_Animators;
    for (Animator* animator : animators)
        if (std::find(m_Animators.begin(), m_Animators.end(), animator) != m_Animators.end())
            Engine::Invoke(*animator, "Animator", [animator, deltaTime] { animator->Evaluate(deltaTime); });
}

}  // namespace runtime
