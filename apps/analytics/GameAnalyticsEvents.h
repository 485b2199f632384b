#pragma once

#include "apps/events/IEvent.h"

namespace apps {

// The GameAnalytics sink: progression, design, error and ad events.
class GameAnalyticsEvents : public IEvent {
public:
    // Starts the GameAnalytics client.
    GameAnalyticsEvents();

    void CustomEvent(const Text& eventName) override;
    void CustomEvent(const Text& eventName, const std::shared_ptr<EventDictionary>& dictionary) override;
    void SessionEvent(const Text& sessionName, SessionStatue statue) override;
    void ProgressStartedEvent(const std::shared_ptr<ProgressStartInfo>& progressInfo) override;
    void ProgressFailedEvent(const std::shared_ptr<ProgressFailedInfo>& progressInfo) override;
    void ProgressCompletedEvent(const std::shared_ptr<ProgressCompletedInfo>& progressInfo) override;
    void ErrorEvent(ErrorSeverity severity, const Text& message) override;
    void IAPEvent(InAppInfo info) override;
    void AdEvent(EventADSName eventADSName, AdType adType, const Text& placement,
                 EventADSResult result) override;
    // A design event "IAP:" + the product id with the price as its value.
    void IAPEvent(const Text& productIAPID, float price);
};

}  // namespace apps
