#pragma once

#include <memory>

namespace Engine {

// Subscription side of a channel whose subscribers implement T.
template <class T>
class IEvent {
public:
    virtual ~IEvent() = default;
    // Adds a subscriber at the end of the list.
    virtual void Subscribe(const std::shared_ptr<T>& handler) = 0;
    // Removes the first occurrence of a subscriber.
    virtual void Unsubscribe(const std::shared_ptr<T>& handler) = 0;
};

}  // namespace Engine
