/*
 * Keeps the started routines in one list and drives them from two passes, one for fixed steps and
 * one for frames. Start runs a routine to its first wait; each pass then compares the recorded
 * wait with the clock, the frame count or the awaited routine's done flag and resumes those that
 * are ready. Ended routines stay in the list, marked done with their frame destroyed, until a pass
 * or Clear compacts it.
 */
#include "runtime/coroutines/CoroutineScheduler.h"

#include <algorithm>

#include "runtime/components/Component.h"
#include "runtime/log/Log.h"
#include "runtime/time/Time.h"

namespace runtime {

void CoroutineState::Wait(WaitKind kind, double untilTime) {
    wait = kind;
    until = untilTime;
    // The frame stamp makes ResumeFrame pass over waits made in the current frame, so even a wait
    // of zero seconds lasts until the next one.
    frameSet = Time::FrameCount();
}

CoroutineScheduler::~CoroutineScheduler() { Clear(); }

std::shared_ptr<CoroutineState> CoroutineScheduler::Start(Component* owner, Coroutine::Handle handle) {
    auto state = std::make_shared<CoroutineState>();
    state->handle = handle;
    state->owner = owner;
    if (owner != nullptr) state->ownerLife = owner->weak_from_this();
    // This must come before Resume, because the awaiters find their state through the promise
    // during the first run.
    handle.promise().state = state.get();
    m_Routines.push_back(state);
    Resume(state);
    return state;
}

void CoroutineScheduler::Finish(CoroutineState& state) {
    state.done = true;
    state.waitingFor.reset();
    if (state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
}

void CoroutineScheduler::Resume(const std::shared_ptr<CoroutineState>& state) {
    if (state->done || state->running) return;
    state->wait = WaitKind::None;
    state->waitingFor.reset();
    // A frame must not be resumed or destroyed while it executes. Stop and Clear see this flag and
    // only mark the routine, which is finished below once it suspends.
    state->running = true;
    state->handle.resume();
    state->running = false;
    auto& promise = state->handle.promise();
    if (promise.error) {
        // The error is copied out because Finish destroys the promise that holds it. An exception
        // ends only its own routine and goes no further than the log.
        std::exception_ptr error = promise.error;
        promise.error = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Exception(e.what(), "in a routine");
        } catch (...) {
            Log::Exception("unknown exception", "in a routine");
        }
        Finish(*state);
        return;
    }
    if (state->stopped || state->handle.done()) Finish(*state);
}

void CoroutineScheduler::ResumeFixedStep() {
    // Routines started or re-armed during this pass wait for the next one.
    long frame = Time::FrameCount();
    // Resumed routines may start others and grow m_Routines, so the loop walks a copy.
    auto snapshot = m_Routines;
    for (auto& state : snapshot) {
        if (state->done) continue;
        if (state->wait == WaitKind::FixedStep) {
            Resume(state);
        } else if (state->wait == WaitKind::Routine && (!state->waitingFor || state->waitingFor->done) &&
                   state->frameSet <= frame) {
            Resume(state);
        }
    }
    Compact();
}

void CoroutineScheduler::ResumeFrame() {
    long frame = Time::FrameCount();
    double scaled = Time::GetTimeAsDouble();
    double real = Time::UnscaledTimeAsDouble();
    auto snapshot = m_Routines;
    for (auto& state : snapshot) {
        if (state->done || state->frameSet >= frame) continue;
        bool ready = false;
        switch (state->wait) {
            case WaitKind::NextFrame: ready = true; break;
            // The small tolerance absorbs rounding in the summed time: a clock 1e-10 short of the
            // deadline counts as there.
            case WaitKind::ScaledSeconds: ready = scaled + 1e-9 >= state->until; break;
            case WaitKind::RealSeconds: ready = real + 1e-9 >= state->until; break;
            case WaitKind::Routine: ready = !state->waitingFor || state->waitingFor->done; break;
            case WaitKind::FixedStep:
            case WaitKind::None: break;
        }
        if (ready) Resume(state);
    }
    Compact();
}

void CoroutineScheduler::Stop(const std::shared_ptr<CoroutineState>& state) {
    if (!state || state->done) return;
    state->stopped = true;
    // A routine that stops itself is ended once it suspends.
    if (!state->running) Finish(*state);
}

void CoroutineScheduler::StopAll(const Component* owner) {
    for (auto& state : m_Routines)
        if (state->owner == owner) Stop(state);
}

// A running routine survives the Compact here, as it is not done yet; Resume finishes it when it
// suspends.
void CoroutineScheduler::Clear() {
    for (auto& state : m_Routines) {
        state->stopped = true;
        if (!state->running) Finish(*state);
    }
    Compact();
}

size_t CoroutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(m_Routines.begin(), m_Routines.end(), [](auto& s) { return !s->done; }));
}

void CoroutineScheduler::Compact() {
    m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(), [](auto& s) { return s->done; }),
                     m_Routines.end());
}

}  // namespace runtime
