#pragma once

#include <functional>
#include <memory>

#include "runtime/tween/Ease.h"

namespace runtime {

// What a tween does when one loop ends and another begins.
enum class LoopType {
    // Start over from the beginning.
    Restart,
    // Play backwards, then forwards again.
    Yoyo,
};

// A timed change driven by the tween manager after the per-frame callbacks. It plays at once when
// made; the manager forgets it once it is killed or, with auto-kill, once it completes.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    // Sets the ease of the progress (linear by default).
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0.f);
    // Sets how many times the tween plays (-1 endless; 0 and 1 play once).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Sets whether the tween is killed when it completes (true by default).
    Tween& SetAutoKill(bool autoKill);
    // Sets the callback run once when the last loop ends.
    Tween& OnComplete(std::function<void()> callback);
    // Plays on unscaled real time instead of game time (interface motion).
    Tween& SetUnscaled(bool unscaled);

    // Stops the tween for good; the completion callback runs only when complete is true, after
    // the tween jumps to its end.
    void Kill(bool complete = false);
    // Jumps to the end and completes (callback included) unless already complete or killed.
    void Complete();
    // Pauses or resumes playing.
    void Pause() { m_Playing = false; }
    void Play() { m_Playing = true; }
    // Plays again from the start (a completed tween that was not auto-killed).
    void Restart();

    // False once killed.
    bool IsActive() const { return !m_Killed; }
    // True while active, not paused and not complete.
    bool IsPlaying() const { return !m_Killed && m_Playing && !m_Complete; }
    // True once every loop has played.
    bool IsComplete() const { return m_Complete; }
    // Seconds of one loop.
    float Duration() const { return m_Duration; }
    // Seconds played within the current loop.
    float Elapsed() const { return m_Elapsed; }
    // Loops played to their end.
    int CompletedLoops() const { return m_CompletedLoops; }
    // The settings in force.
    Ease GetEase() const { return m_Ease; }
    int Loops() const { return m_Loops; }
    bool AutoKill() const { return m_AutoKill; }
    bool Unscaled() const { return m_Unscaled; }

    // Advances by seconds of game time (the manager's step).
    void Advance(float seconds);

protected:
    explicit Tween(float duration);
    // Places the target at an eased fraction of one loop.
    virtual void Apply(float fraction) = 0;
    // True when there is nothing to play; such a tween completes on its first step.
    virtual bool IsEmpty() const { return false; }
    // False once the target is gone; the tween is then killed without completing.
    virtual bool TargetAlive() const { return true; }

private:
    void Finish();
    float EasedFraction() const;

    float m_Duration;
    float m_Elapsed = 0.f;
    Ease m_Ease = Ease::Linear;
    float m_Overshoot = kDefaultOvershoot;
    float m_Period = 0.f;
    int m_Loops = 1;
    LoopType m_LoopType = LoopType::Restart;
    int m_CompletedLoops = 0;
    bool m_AutoKill = true;
    bool m_Unscaled = false;
    bool m_Killed = false;
    bool m_Complete = false;
    bool m_Playing = true;
    bool m_CallingBack = false;
    std::function<void()> m_OnComplete;
};

}  // namespace runtime
