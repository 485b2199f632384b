#pragma once

#include "apps/clients/QueuedEvent.h"

namespace apps::clients {

// The bytes a call takes in a queue, as counted against its size bound.
inline size_t QueueBytes(const QueuedEvent& event) {
    // Texts plus the id and time columns.
    return event.session.size() + event.call.size() + event.payload.size() + 16;
}

}  // namespace apps::clients
