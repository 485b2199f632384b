/*
 * Keeps calls in a deque with a running byte total beside it, so that the size bound is checked
 * without walking the queue.
 */
#include "apps/clients/MemoryEventQueue.h"

#include "apps/clients/QueueBytes.h"

namespace apps::clients {

void MemoryEventQueue::Push(QueuedEvent event) {
    event.id = m_NextId++;
    m_Bytes += QueueBytes(event);
    m_Events.push_back(std::move(event));
    // A single call over the byte bound is dropped as well: with maxBytes 100, a call of 120 bytes
    // leaves the queue empty.
    while (!m_Events.empty() && ((m_Limits.maxEvents > 0 && m_Events.size() > m_Limits.maxEvents) ||
                                 (m_Limits.maxBytes > 0 && m_Bytes > m_Limits.maxBytes))) {
        m_Bytes -= QueueBytes(m_Events.front());
        m_Events.pop_front();
    }
}

std::vector<QueuedEvent> MemoryEventQueue::Peek(size_t max) const {
    std::vector<QueuedEvent> out;
    for (const auto& event : m_Events) {
        if (out.size() >= max) break;
        out.push_back(event);
    }
    return out;
}

void MemoryEventQueue::RemoveThrough(int64_t id) {
    // Ids rise from front to back, so the loop can stop at the first larger one.
    while (!m_Events.empty() && m_Events.front().id <= id) {
        m_Bytes -= QueueBytes(m_Events.front());
        m_Events.pop_front();
    }
}

}  // namespace apps::clients
