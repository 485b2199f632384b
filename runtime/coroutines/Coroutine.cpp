/*
 * Turns a co_await inside a routine into a wait recorded on the CoroutineState that the scheduler
 * put in the routine's promise. The await_suspend functions here resume nothing later themselves:
 * they note what to wait for, control goes back to the scheduler's resume call, and a later pass
 * of the scheduler reads the note. A coroutine frame has one owner at a time, the Coroutine object
 * until Release and the scheduler's state after Start.
 */
#include "runtime/coroutines/Coroutine.h"

#include "runtime/app/Engine.h"
#include "runtime/coroutines/CoroutineScheduler.h"
#include "runtime/time/Time.h"

namespace runtime {

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) m_Handle.destroy();
        m_Handle = other.m_Handle;
        other.m_Handle = nullptr;
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (m_Handle) m_Handle.destroy();
}

// Returning false lets the parent run on without suspending. This happens when the child already
// ended in its first run, and when no host state or engine exists; the child frame is then
// destroyed here, since Release took it from its Coroutine.
bool Coroutine::ChildAwaiter::await_suspend(Handle parent) {
    CoroutineState* parentState = parent.promise().state;
    Engine* engine = Engine::Current();
    if (parentState == nullptr || engine == nullptr || !child) {
        if (child) child.destroy();
        return false;
    }
    started = engine->Coroutines().Start(parentState->owner, child);
    if (started->done) return false;
    parentState->waitingFor = started;
    parentState->Wait(WaitKind::Routine, 0.0);
    return true;
}

bool CoroutineHandle::IsDone() const { return !m_State || m_State->done; }

bool CoroutineHandle::Awaiter::await_ready() const noexcept { return !target || target->done; }

void CoroutineHandle::Awaiter::await_suspend(Coroutine::Handle waiting) {
    if (CoroutineState* state = waiting.promise().state) {
        state->waitingFor = target;
        state->Wait(WaitKind::Routine, 0.0);
    }
}

void WaitForSeconds::await_suspend(Coroutine::Handle waiting) const {
    // The deadline is fixed at the await: 0.5 seconds awaited at time 10.0 gives 10.5.
    if (CoroutineState* state = waiting.promise().state)
        state->Wait(WaitKind::ScaledSeconds, Time::GetTimeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle waiting) const {
    if (CoroutineState* state = waiting.promise().state)
        state->Wait(WaitKind::RealSeconds, Time::UnscaledTimeAsDouble() + seconds);
}

void WaitForFixedUpdate::await_suspend(Coroutine::Handle waiting) const {
    if (CoroutineState* state = waiting.promise().state) state->Wait(WaitKind::FixedStep, 0.0);
}

void NextFrame::await_suspend(Coroutine::Handle waiting) const {
    if (CoroutineState* state = waiting.promise().state) state->Wait(WaitKind::NextFrame, 0.0);
}

}  // namespace runtime
