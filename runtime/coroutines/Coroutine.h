#pragma once

#include <coroutine>
#include <exception>
#include <memory>

namespace runtime {

class Component;
class Object;
struct CoroutineState;

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, FixedStep, Routine };

// A timed routine written as a C++20 coroutine; hosted by a component through StartCoroutine.
// Write routines as member functions or free functions taking their arguments by value.
class Coroutine {
public:
    struct promise_type {
        CoroutineState* state = nullptr;
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Coroutine(Handle handle) : m_Handle(handle) {}
    Coroutine(Coroutine&& other) noexcept : m_Handle(other.m_Handle) { other.m_Handle = nullptr; }
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    // Hands the coroutine frame over to the scheduler.
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = nullptr;
        return h;
    }

    // Awaiting a routine starts it on the same host and waits until it ends.
    struct ChildAwaiter {
        Handle child;
        std::shared_ptr<CoroutineState> started;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release(), nullptr}; }

private:
    Handle m_Handle;
};

// A started routine; can be awaited by another routine, asked whether it ended, or stopped.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::shared_ptr<CoroutineState> state) : m_State(std::move(state)) {}
    // True once the routine ran to its end or was stopped (or never started).
    bool IsDone() const;
    // The state shared with the scheduler.
    const std::shared_ptr<CoroutineState>& State() const { return m_State; }

    struct Awaiter {
        std::shared_ptr<CoroutineState> target;
        bool await_ready() const noexcept;
        void await_suspend(Coroutine::Handle waiting);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{m_State}; }

private:
    std::shared_ptr<CoroutineState> m_State;
};

// Suspends for seconds of scaled game time (stretches with the time scale); at least one frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Suspends for seconds of unscaled real time; at least one frame.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Suspends until the next fixed step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Suspends until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle waiting) const;
    void await_resume() const noexcept {}
};

}  // namespace runtime
