#pragma once

#include "apps/clients/IEventQueue.h"

namespace apps::clients {

// The queue of a client whose store is switched off: keeps nothing.
class NullEventQueue : public IEventQueue {
public:
    void Push(QueuedEvent) override {}
    std::vector<QueuedEvent> Peek(size_t) const override { return {}; }
    void RemoveThrough(int64_t) override {}
    size_t Count() const override { return 0; }
};

}  // namespace apps::clients
