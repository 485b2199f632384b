#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "apps/ads/AdProviderEvent.h"

namespace apps {

// Carries a provider's reports to the main thread: an SDK posts from whatever thread its
// callbacks come on, and the facade drains the queue once a frame, so that game code only ever
// hears of ads on the main thread and between frames' callbacks.
class AdEventQueue {
public:
    // Queues a report; safe from any thread.
    void Post(AdProviderEvent event);
    // Hands every queued report to handle, oldest first, on the calling thread; returns how many.
    int Drain(const std::function<void(const AdProviderEvent&)>& handle);
    // True when reports wait for the next drain.
    bool Pending() const { return m_Pending; }

private:
    std::mutex m_Mutex;
    std::vector<AdProviderEvent> m_Events;
    std::atomic<bool> m_Pending{false};
};

}  // namespace apps
