#pragma once

#include <vector>

#include "apps/clients/QueuedEvent.h"

namespace apps::clients {

// A client's local queue of calls waiting to be sent, oldest first.
class IEventQueue {
public:
    virtual ~IEventQueue() = default;
    // Appends a call (its id is assigned here), dropping the oldest ones beyond the limits.
    virtual void Push(QueuedEvent event) = 0;
    // Up to max of the oldest calls, oldest first.
    virtual std::vector<QueuedEvent> Peek(size_t max) const = 0;
    // Removes every call up to and including an id (after a batch was delivered).
    virtual void RemoveThrough(int64_t id) = 0;
    // Removes the calls of a settled batch; a stored queue keeps them in its history.
    virtual void Settle(const Settlement& settlement) { RemoveThrough(settlement.through); }
    // Number of calls waiting.
    virtual size_t Count() const = 0;
};

}  // namespace apps::clients
