#pragma once

#include <memory>

#include "engine/events/IEvent.h"
#include "engine/events/InterfaceEvent.h"

namespace Engine {

// A service's published channel: outsiders subscribe, the owning service invokes Events.
template <class TEvent>
class Event : public IEvent<TEvent> {
public:
    // The wrapped channel; the owner invokes it through Events.Invoke.
    InterfaceEvent<TEvent> Events;

    // Adds a subscriber.
    void Subscribe(const std::shared_ptr<TEvent>& handler) override { Events.Subscribe(handler); }
    // Removes the first occurrence of a subscriber.
    void Unsubscribe(const std::shared_ptr<TEvent>& handler) override { Events.Unsubscribe(handler); }
    // Removes every subscriber.
    void UnsubscribeAll() { Events.UnsubscribeAll(); }
    // Removes the subscribers that are missing or destroyed.
    void CleanNulls() { Events.CleanNulls(); }
};

}  // namespace Engine
