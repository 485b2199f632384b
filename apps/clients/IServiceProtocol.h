#pragma once

#include <vector>

#include "apps/clients/HttpSession.h"
#include "apps/clients/ITransport.h"

namespace apps::clients {

// How one service takes a batch: the requests it is made into and how the answers are judged.
class IServiceProtocol {
public:
    virtual ~IServiceProtocol() = default;
    // Carries one batch, oldest first, and judges the answer; runs on the transport's worker thread.
    virtual DeliveryResult Deliver(const std::vector<QueuedEvent>& batch, HttpSession& http) = 0;
};

}  // namespace apps::clients
