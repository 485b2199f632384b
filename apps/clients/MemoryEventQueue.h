#pragma once

#include <deque>

#include "apps/clients/IEventQueue.h"

namespace apps::clients {

// A queue in memory with the same bounds as the stored one (tools and tests).
class MemoryEventQueue : public IEventQueue {
public:
    // A queue whose first call gets the id firstId.
    explicit MemoryEventQueue(StoreLimits limits = {}, int64_t firstId = 1) : m_Limits(limits), m_NextId(firstId) {}
    void Push(QueuedEvent event) override;
    std::vector<QueuedEvent> Peek(size_t max) const override;
    void RemoveThrough(int64_t id) override;
    size_t Count() const override { return m_Events.size(); }
    // Every call waiting, oldest first.
    const std::deque<QueuedEvent>& Events() const { return m_Events; }

private:
    StoreLimits m_Limits;
    std::deque<QueuedEvent> m_Events;
    size_t m_Bytes = 0;
    int64_t m_NextId = 1;
};

}  // namespace apps::clients
