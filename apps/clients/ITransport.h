#pragma once

#include <string>
#include <vector>

#include "apps/clients/QueuedEvent.h"

namespace apps::clients {

// Carries a batch of queued calls to a service; true when the service took the whole batch.
class ITransport {
public:
    virtual ~ITransport() = default;
    // Delivers a batch, oldest first.
    virtual bool Send(const std::string& service, const std::vector<QueuedEvent>& batch) = 0;
};

// The transport of this build: the game has no network, so every batch stays queued.
class OfflineTransport : public ITransport {
public:
    bool Send(const std::string&, const std::vector<QueuedEvent>&) override { return false; }
};

}  // namespace apps::clients
