#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "apps/clients/ServiceClient.h"
#include "apps/events/EventDictionary.h"
#include "apps/events/Text.h"

namespace apps::clients {

// The Facebook client: initialisation, app activation and app events.
class FacebookClient : public ServiceClient {
public:
    explicit FacebookClient(std::shared_ptr<IEventQueue> queue);

    // App events go out every 15 seconds or after 100 of them.
    static DispatchPolicy Policy();
    // At most 1000 calls.
    static StoreLimits Limits();

    // True once initialised.
    bool IsInitialized() const { return m_Initialized; }
    // Initialises the client (the app id comes from its own configuration), then runs onInitComplete.
    void Init(std::function<void()> onInitComplete);
    // Tells the service the app was activated.
    void ActivateApp();
    // An app event with an optional value to sum and optional parameters. An
    // "fb_mobile_activate_app" event right after ActivateApp is that same activation: it is
    // kept, marked, and never sent a second time.
    void LogAppEvent(const Text& logEvent, std::optional<float> valueToSum,
                     const std::shared_ptr<EventDictionary>& parameters);
    // Switches collection of the advertiser ID on or off.
    void SetAdvertiserIDCollectionEnabled(bool enabled);

private:
    bool m_Initialized = false;
    // An activation was recorded and its app event not yet seen.
    bool m_ActivationPending = false;
};

}  // namespace apps::clients
