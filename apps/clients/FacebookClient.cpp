/*
 * Turns Facebook calls into JSON payloads and passes them to the base class's Record.
 * FacebookProtocol later rebuilds app events from these payloads, so call names and keys must
 * match on both sides. ActivateApp and LogAppEvent share a flag that ties an activation to its app
 * event.
 */
#include "apps/clients/FacebookClient.h"

#include "apps/events/EventJson.h"

namespace apps::clients {

FacebookClient::FacebookClient(std::shared_ptr<IEventQueue> queue)
    : ServiceClient("Facebook", std::move(queue), Policy()) {}

DispatchPolicy FacebookClient::Policy() {
    return DispatchPolicy{100, 15.0, 100};
}

StoreLimits FacebookClient::Limits() {
    return StoreLimits{1000, 0};
}

void FacebookClient::Init(std::function<void()> onInitComplete) {
    m_Initialized = true;
    StartSession();
    Record("init", "{}");
    if (onInitComplete) onInitComplete();
}

void FacebookClient::ActivateApp() {
    m_ActivationPending = true;
    Record("activate_app", "{}");
}

void FacebookClient::LogAppEvent(const Text& logEvent, std::optional<float> valueToSum,
                                 const std::shared_ptr<EventDictionary>& parameters) {
    // An absent sum is stored as null, which FacebookProtocol leaves out; 0 is a number and is
    // sent.
    OrderedJson payload{{"name", TextToJson(logEvent)},
                        {"value_to_sum", valueToSum ? OrderedJson(*valueToSum) : OrderedJson(nullptr)},
                        {"parameters", parameters ? DictionaryToJson(*parameters) : OrderedJson(nullptr)}};
    // The service counts ActivateApp as this very event: sending both would count a start twice.
    if (m_ActivationPending && logEvent && *logEvent == "fb_mobile_activate_app") {
        // Cleared at the first match, so a second such event without another ActivateApp stays
        // unmarked and is sent.
        m_ActivationPending = false;
        payload["activation_of_start"] = true;
    }
    Record("log_app_event", DumpJson(payload));
}

void FacebookClient::SetAdvertiserIDCollectionEnabled(bool enabled) {
    OrderedJson payload{{"enabled", enabled}};
    Record("set_advertiser_id_collection", DumpJson(payload));
}

}  // namespace apps::clients
