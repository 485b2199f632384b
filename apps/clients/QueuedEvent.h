#pragma once

#include <cstdint>
#include <string>

namespace apps::clients {

// One call a client would send to its service, as kept in its local queue.
struct QueuedEvent {
    // Position in the queue; assigned by the queue, increasing.
    int64_t id = 0;
    // Wall-clock seconds since 1970 when the call was made.
    double time = 0.0;
    // The client session the call belongs to.
    std::string session;
    // The call's name ("design_event", "report_event", ...).
    std::string call;
    // The call's arguments as one JSON object.
    std::string payload;
};

// How much a local queue may hold before it drops its oldest entries (0: no bound).
struct StoreLimits {
    size_t maxEvents = 0;
    size_t maxBytes = 0;
};

}  // namespace apps::clients
