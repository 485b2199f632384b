#pragma once

#include <string>

#include "apps/clients/DeliveryState.h"
#include "apps/clients/DeviceInfo.h"
#include "apps/clients/IServiceProtocol.h"

namespace apps::clients {

// Where a Facebook client delivers to.
struct FacebookEndpoint {
    // The Graph API's root with its version ("https://graph.facebook.com/v17.0").
    std::string url;
    std::string appId;
    std::string clientToken;
    double timeout = 10.0;
    // The protocol's state file (the anonymous install id).
    std::string statePath;
    DeviceInfo device;
};

// Facebook's app events API: each batch's activations and app events as one form post of
// custom app events to /<app id>/activities, with the app's client token as access token in
// the body. The device has no advertising id here, so events carry an anonymous install id and
// advertiser tracking off. Initialisation and the advertiser-id switch have no wire form.
class FacebookProtocol : public IServiceProtocol {
public:
    explicit FacebookProtocol(FacebookEndpoint endpoint);

    DeliveryResult Deliver(const std::vector<QueuedEvent>& batch, HttpSession& http) override;

private:
    FacebookEndpoint m_Endpoint;
    DeliveryState m_State;
};

}  // namespace apps::clients
