#pragma once

#include <string>
#include <vector>

#include "apps/clients/QueuedEvent.h"

namespace apps::clients {

// Carries a batch of queued calls to a service; true when the service took the whole batch.
class ITransport {
public:
    virtual ~ITransport() = default;
    // True when a batch could go out now; clients do not read their queue otherwise.
    virtual bool IsOnline() const { return true; }
    // Delivers a batch, oldest first.
    virtual bool Send(const std::string& service, const std::vector<QueuedEvent>& batch) = 0;
};

// The transport of this build: the game has no network, so every batch stays queued.
class OfflineTransport : public ITransport {
public:
    bool IsOnline() const override { return false; }
    bool Send(const std::string&, const std::vector<QueuedEvent>&) override { return false; }
};

}  // namespace apps::clients
