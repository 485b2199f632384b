#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace Main {

// A callable with an identity: copies of one action compare equal, so callback lists can find
// and remove the very action that was added. An empty action is "missing".
template <class... Args>
class Action {
public:
    Action() = default;
    Action(std::nullptr_t) {}
    template <class F>
        requires std::is_invocable_v<F&, Args...> && (!std::is_same_v<std::decay_t<F>, Action>)
    Action(F function) : m_Call(std::make_shared<std::function<void(Args...)>>(std::move(function))) {}

    // Calls the action; an empty action does nothing.
    void operator()(Args... args) const {
        if (m_Call && *m_Call) (*m_Call)(args...);
    }
    // True when the action holds a callable.
    explicit operator bool() const { return m_Call && *m_Call; }
    // Same action when made from the same original.
    bool operator==(const Action& other) const { return m_Call == other.m_Call; }

private:
    std::shared_ptr<std::function<void(Args...)>> m_Call;
};

}  // namespace Main
