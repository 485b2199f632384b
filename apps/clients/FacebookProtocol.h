#pragma once

#include <functional>
#include <string>

#include "apps/clients/DeliveryState.h"
#include "apps/clients/IServiceProtocol.h"
#include "runtime/app/DeviceInfo.h"

namespace apps::clients {

// Where a Facebook client delivers to.
struct FacebookEndpoint {
    // The Graph API's root with its version ("https://graph.facebook.com/v23.0").
    std::string url;
    std::string appId;
    std::string clientToken;
    double timeout = 10.0;
    // The protocol's state file (the anonymous install id).
    std::string statePath;
    runtime::DeviceInfo device;
    // Asks the device for its advertising id; on the transport's worker thread, once per batch.
    std::function<runtime::AdvertisingId()> advertising = &runtime::DeviceInfo::Advertising;
};

// Facebook's app events API: each batch's activations and app events as one form post of
// custom app events to /<app id>/activities, with the app's client token as access token in
// the body. Every post carries an anonymous install id, and the advertising id when the device
// gives one and the user allows ad tracking. A refused post (an invalid parameter and the like)
// is settled as rejected with the service's reason; only refused credentials halt delivery.
// Initialisation and the advertiser-id switch have no wire form.
class FacebookProtocol : public IServiceProtocol {
public:
    explicit FacebookProtocol(FacebookEndpoint endpoint);

    DeliveryResult Deliver(const std::vector<QueuedEvent>& batch, HttpSession& http) override;

private:
    FacebookEndpoint m_Endpoint;
    DeliveryState m_State;
};

}  // namespace apps::clients
