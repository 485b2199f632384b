#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/di/LiveRef.h"
#include "engine/events/IEvent.h"
#include "engine/exceptions/ArgumentNullException.h"

namespace Engine {

// A channel whose subscribers implement T; the owner invokes an operation on each live one.
template <class T>
class InterfaceEvent : public IEvent<T> {
public:
    // Appends a subscriber (the same one may stand twice); a missing one is refused.
    void Subscribe(const std::shared_ptr<T>& eventObject) override {
        if (!eventObject) throw Exceptions::ArgumentNullException();
        m_Subscribes.emplace_back(eventObject);
    }
    // Removes the first occurrence of a subscriber, if any; a missing one is refused.
    void Unsubscribe(const std::shared_ptr<T>& eventObject) override {
        if (!eventObject) throw Exceptions::ArgumentNullException();
        auto it = std::find_if(m_Subscribes.begin(), m_Subscribes.end(), [&](const LiveRef<T>& entry) {
            return entry.Identity() == eventObject.get();
        });
        if (it != m_Subscribes.end()) m_Subscribes.erase(it);
    }
    // Calls invoke once for each live subscriber in list order. The count is read again before
    // every step, so changes made by a subscriber take effect within the same invocation.
    virtual void Invoke(const std::function<void(T&)>& invoke) {
        for (size_t i = 0; i < m_Subscribes.size(); ++i) {
            std::shared_ptr<T> subscriber = m_Subscribes[i].Lock();
            if (subscriber) invoke(*subscriber);
        }
    }
    // Removes every subscriber.
    void UnsubscribeAll() { m_Subscribes.clear(); }
    // Removes every subscriber that is missing or destroyed.
    void CleanNulls() {
        std::erase_if(m_Subscribes, [](const LiveRef<T>& entry) { return !entry.IsLive(); });
    }
    // The subscribers in subscription order, live or not.
    const std::vector<LiveRef<T>>& Subscribers() const { return m_Subscribes; }

private:
    std::vector<LiveRef<T>> m_Subscribes;
};

}  // namespace Engine
