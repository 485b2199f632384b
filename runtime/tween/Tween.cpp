/*
 * Runs the clock of a tween: Advance adds a frame's seconds, turns whole durations into finished
 * loops and hands the eased fraction to the subclass through Apply. The last loop and an explicit
 * Complete both end in Finish, which sets the complete flag before it places the target, because
 * EasedFraction counts loops differently from then on. Once killed, a tween can't be advanced,
 * completed or restarted.
 */
#include "runtime/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace runtime {

// A negative, infinite or NaN duration becomes 0, and such a tween completes on its first step.
Tween::Tween(float duration) : m_Duration(std::isfinite(duration) ? std::max(0.f, duration) : 0.f) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    m_Ease = ease;
    m_Overshoot = overshoot;
    m_Period = period;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    m_Loops = loops < 0 ? -1 : std::max(1, loops);
    m_LoopType = type;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    m_AutoKill = autoKill;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    m_OnComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    m_Unscaled = unscaled;
    return *this;
}

void Tween::Kill(bool complete) {
    if (m_Killed) return;
    if (complete) Complete();
    m_Killed = true;
}

void Tween::Complete() {
    if (m_Killed || m_Complete) return;
    if (m_Loops > 0) m_CompletedLoops = m_Loops;
    m_Elapsed = m_Duration;
    Finish();
}

void Tween::Restart() {
    if (m_Killed) return;
    m_Elapsed = 0.f;
    m_CompletedLoops = 0;
    m_Complete = false;
    m_Playing = true;
    if (TargetAlive()) Apply(EasedFraction());
}

float Tween::EasedFraction() const {
    float t = m_Duration > 0.f ? m_Elapsed / m_Duration : 1.f;
    // Finish has already counted the last loop, so it is taken off again. A Yoyo tween of 2 loops
    // ends with 2 counted: loop is 1, odd, and t turns from 1 to 0, back at the start.
    int loop = m_Complete ? std::max(0, m_CompletedLoops - 1) : m_CompletedLoops;
    if (m_LoopType == LoopType::Yoyo && loop % 2 == 1) t = 1.f - t;
    return EvaluateEase(m_Ease, t, m_Overshoot, m_Period);
}

void Tween::Finish() {
    m_Complete = true;
    if (TargetAlive()) Apply(EasedFraction());
    // Copied: the callback may kill or replace this tween's owner.
    auto keepAlive = shared_from_this();
    // A callback that restarts and completes this tween re-enters Finish; the flag keeps it from
    // being called again from inside itself.
    if (m_OnComplete && !m_CallingBack) {
        m_CallingBack = true;
        auto callback = m_OnComplete;
        callback();
        m_CallingBack = false;
    }
    // Read after the callback, which may therefore still switch auto-kill off.
    if (m_AutoKill) m_Killed = true;
}

void Tween::Advance(float seconds) {
    if (!IsPlaying()) return;
    if (!TargetAlive()) {
        m_Killed = true;
        return;
    }
    // The negated test also turns away NaN. A tween of zero length goes on even when the step is
    // 0.
    if (!(seconds > 0.f) && m_Duration > 0.f) return;
    if (m_Duration <= 0.f || IsEmpty()) {
        // Nothing to play: an endless loop of zero length would never end, so it completes too.
        m_CompletedLoops = std::max(1, m_Loops);
        m_Elapsed = 0.f;
        Finish();
        return;
    }
    m_Elapsed += seconds;
    // Frame times do not add up exactly: a loop within a microsecond of its end has ended.
    const float tolerance = 1e-6f * std::max(1.f, m_Duration);
    // One long step can end several loops: 5 seconds on a 2-second tween of 3 loops counts 2 loops
    // and leaves 1 second, so fraction 0.5 is applied.
    while (m_Elapsed >= m_Duration - tolerance) {
        if (m_Loops > 0 && m_CompletedLoops + 1 >= m_Loops) {
            m_CompletedLoops = m_Loops;
            m_Elapsed = m_Duration;
            Finish();
            return;
        }
        ++m_CompletedLoops;
        // A loop ended within the tolerance would leave a tiny negative rest.
        m_Elapsed = std::max(0.f, m_Elapsed - m_Duration);
    }
    Apply(EasedFraction());
}

}  // namespace runtime
