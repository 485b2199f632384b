/*
 * Connects the Tenjin client and forwards purchases to it. The tracking answer and the subscriber
 * list are function-local statics, so all instances share them. The constructor and each resume
 * run Connect, which stores the answer before notifying, so a subscriber that reads
 * trackingState() already finds Authorized.
 */
#include "apps/analytics/TenjinManager.h"

#include "apps/clients/TenjinClient.h"

namespace apps {

namespace {
TrackingState& SharedTrackingState() {
    static TrackingState s_TrackingState = TrackingState::Undefined;
    return s_TrackingState;
}
}  // namespace

TrackingState TenjinManager::trackingState() {
    return SharedTrackingState();
}

std::vector<std::function<void(TrackingState)>>& TenjinManager::CompletionTracking() {
    static std::vector<std::function<void(TrackingState)>> s_CompletionTracking;
    return s_CompletionTracking;
}

void TenjinManager::Reset() {
    SharedTrackingState() = TrackingState::Undefined;
    CompletionTracking().clear();
}

TenjinManager::TenjinManager(const Text& key) : _key(key) {
    Connect();
}

void TenjinManager::Connect() {
    clients::TenjinClient& instance = clients::TenjinClient::GetInstance(_key);
    instance.SetAppStoreType(clients::AppStoreType::googleplay);
    instance.Connect();
    // Android has no tracking prompt: tracking counts as allowed without asking.
    SharedTrackingState() = TrackingState::Authorized;
    // The loop runs over a copy because a subscriber may add to or clear CompletionTracking()
    // during its call, which would invalidate iteration over the live vector. Entries stay
    // registered and are called again after the next resume.
    auto subscribers = CompletionTracking();
    for (auto& subscriber : subscribers)
        if (subscriber) subscriber(TrackingState::Authorized);
}

void TenjinManager::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus) Connect();
}

void TenjinManager::IAPEvent(InAppInfo info) {
    clients::TenjinClient::GetInstance(_key).Transaction(info.InAppID, info.Currency, 1, info.Price,
                                                         std::nullopt, info.Receipt,
                                                         info.SignatureAndTransactionID);
}

}  // namespace apps
