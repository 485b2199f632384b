#pragma once

#include <memory>
#include <vector>

#include "runtime/coroutines/Coroutine.h"
#include "runtime/scene/Object.h"

namespace runtime {

// The scheduler's record of one started routine.
struct CoroutineState {
    Coroutine::Handle handle;
    Component* owner = nullptr;
    std::weak_ptr<Object> ownerLife;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    long frameSet = 0;
    std::shared_ptr<CoroutineState> waitingFor;
    bool done = false;
    bool stopped = false;
    bool running = false;

    // Records what the routine waits for now.
    void Wait(WaitKind kind, double untilTime);
};

// Runs routines: starts them, resumes them at the frame's routine phases, ends them with their host.
class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Starts a routine on a host; it runs to its first wait at once.
    std::shared_ptr<CoroutineState> Start(Component* owner, Coroutine::Handle handle);
    // Resumes routines waiting for the fixed step.
    void ResumeFixedStep();
    // Resumes routines waiting for the next frame, scaled or real seconds, or another routine.
    void ResumeFrame();
    // Ends every routine of a host.
    void StopAll(const Component* owner);
    // Ends one routine.
    void Stop(const std::shared_ptr<CoroutineState>& state);
    // Ends every routine.
    void Clear();
    // Number of routines that have not ended.
    size_t Count() const;

private:
    void Resume(const std::shared_ptr<CoroutineState>& state);
    void Finish(CoroutineState& state);
    void Compact();

    std::vector<std::shared_ptr<CoroutineState>> m_Routines;
};

}  // namespace runtime
