#pragma once

#include <algorithm>
#include <vector>

#include "game/common/Action.h"

namespace Main {

// An ordered list of actions called together, like a multicast delegate: adding a missing action
// does nothing, removing takes the last occurrence, and an invocation calls the actions listed
// when it began.
template <class... Args>
class ActionList {
public:
    // Appends an action (the same one may stand twice); a missing one is ignored.
    void Add(const Action<Args...>& action) {
        if (action) m_Actions.push_back(action);
    }
    // Removes the most recently added occurrence of an action, if any.
    void Remove(const Action<Args...>& action) {
        auto it = std::find(m_Actions.rbegin(), m_Actions.rend(), action);
        if (it != m_Actions.rend()) m_Actions.erase(std::next(it).base());
    }
    // True when the action is in the list.
    bool Contains(const Action<Args...>& action) const {
        return std::find(m_Actions.begin(), m_Actions.end(), action) != m_Actions.end();
    }
    // Calls every action listed now, in order.
    void Invoke(Args... args) const {
        std::vector<Action<Args...>> snapshot = m_Actions;
        for (const auto& action : snapshot) action(args...);
    }
    // Number of actions listed.
    size_t Count() const { return m_Actions.size(); }
    // True when nothing is listed.
    bool Empty() const { return m_Actions.empty(); }
    // Removes every action.
    void Clear() { m_Actions.clear(); }

private:
    std::vector<Action<Args...>> m_Actions;
};

}  // namespace Main
