#include "apps/ads/AdEventQueue.h"

namespace apps {

void AdEventQueue::Post(AdProviderEvent event) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Events.push_back(std::move(event));
    m_Pending = true;
}

int AdEventQueue::Drain(const std::function<void(const AdProviderEvent&)>& handle) {
    // Most frames have nothing to hand on; they do not take the lock.
    if (!m_Pending) return 0;
    std::vector<AdProviderEvent> events;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        events.swap(m_Events);
        m_Pending = false;
    }
    // Reports posted while these run wait for the next drain.
    for (const AdProviderEvent& event : events) handle(event);
    return static_cast<int>(events.size());
}

}  // namespace apps
