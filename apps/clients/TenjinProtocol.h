#pragma once

#include <functional>
#include <string>

#include "apps/clients/DeliveryState.h"
#include "apps/clients/IServiceProtocol.h"
#include "runtime/app/DeviceInfo.h"

namespace apps::clients {

// Where a Tenjin client delivers to.
struct TenjinEndpoint {
    // The service's root ("https://track.tenjin.com").
    std::string url;
    // The app's Tenjin key (the one its SDK ships with).
    std::string apiKey;
    double timeout = 10.0;
    // The protocol's state file (the installation id).
    std::string statePath;
    runtime::DeviceInfo device;
    // Asks the device for its advertising id; on the transport's worker thread, once per batch.
    std::function<runtime::AdvertisingId()> advertising = &runtime::DeviceInfo::Advertising;
};

// Tenjin's server-to-server interface: each app open as a form post to /v0/event and each
// purchase to /v0/purchase, one call per request, authenticated with the app's key (HTTP basic,
// the key as user name) and carrying an installation id the app generates once and keeps.
// Tenjin attributes installs of phone apps only: on other systems the calls are skipped.
class TenjinProtocol : public IServiceProtocol {
public:
    explicit TenjinProtocol(TenjinEndpoint endpoint);

    DeliveryResult Deliver(const std::vector<QueuedEvent>& batch, HttpSession& http) override;

private:
    TenjinEndpoint m_Endpoint;
    DeliveryState m_State;
};

}  // namespace apps::clients
