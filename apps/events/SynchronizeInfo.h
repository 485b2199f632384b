#pragma once

#include <functional>

#include "runtime/coroutines/Coroutine.h"

namespace apps {

// Runs an action once after a delay of scaled game time, through a routine it hands out.
class SynchronizeInfo {
public:
    // Takes the start time from the game clock; an absent action is refused after the fields are set.
    SynchronizeInfo(std::function<void()> action, float time);

    // True once the routine's copy ran its action (the caller's record stays unchanged).
    bool IsCompleted = false;
    // The delay in seconds.
    float Time() const { return m_Time; }
    // Changes the delay.
    void SetTime(float time) { m_Time = time; }
    // Game seconds since the record was made.
    float TimePassed() const;
    // Seconds left until the delay has passed.
    float TimeToFinish() const { return m_Time - TimePassed(); }

    // A routine working on a copy of this record: waits the delay, marks the copy done, runs the action.
    runtime::Coroutine Routine() const;

private:
    static runtime::Coroutine Run(SynchronizeInfo copy);

    float m_StartTime = 0.f;
    std::function<void()> m_Action;
    float m_Time = 0.f;
};

}  // namespace apps
