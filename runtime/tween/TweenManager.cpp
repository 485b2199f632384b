/*
 * Owns the playing tweens through shared pointers and steps each of them once per AfterUpdate,
 * then drops the killed ones. Stepping and KillAll both walk a copy of the list, because
 * completion callbacks run during the walk and may add tweens to it.
 */
#include "runtime/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "runtime/app/Engine.h"
#include "runtime/log/Log.h"
#include "runtime/time/Time.h"
#include "runtime/tween/Tween.h"

namespace runtime {

TweenManager& TweenManager::Ensure(Engine& engine) {
    if (auto* existing = engine.GetSubsystem<TweenManager>()) return *existing;
    auto manager = std::make_shared<TweenManager>();
    TweenManager& ref = *manager;
    engine.AddSubsystem(std::move(manager));
    return ref;
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (tween) m_Tweens.push_back(std::move(tween));
}

void TweenManager::KillAll(bool complete) {
    auto tweens = m_Tweens;
    for (auto& tween : tweens) tween->Kill(complete);
    m_Tweens.clear();
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(m_Tweens.begin(), m_Tweens.end(), [](auto& t) { return t->IsActive(); }));
}

void TweenManager::AfterUpdate(float deltaTime) {
    // Tweens made by callbacks during this step start playing on the next one.
    auto playing = m_Tweens;
    const float unscaled = Time::UnscaledDeltaTime();
    // A tween killed earlier in this pass is still in the copy, but its Advance returns at once.
    for (auto& tween : playing) {
        // Caught per tween, so one failing callback doesn't keep the rest from advancing.
        try {
            tween->Advance(tween->Unscaled() ? unscaled : deltaTime);
        } catch (const std::exception& e) {
            Log::Exception(e.what(), "at a tween's completion callback");
        }
    }
    // Completed tweens without auto-kill stay listed, so Restart can play them again.
    std::erase_if(m_Tweens, [](auto& t) { return !t->IsActive(); });
}

}  // namespace runtime
