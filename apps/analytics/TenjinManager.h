#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/analytics/IApplicationPause.h"
#include "apps/analytics/TrackingState.h"
#include "apps/events/IEvent.h"

namespace apps {

// The Tenjin sink: connects at start and on every resume, and reports purchases.
class TenjinManager : public IApplicationPause, public IEvent {
public:
    // Stores the API key and connects.
    explicit TenjinManager(const Text& key);

    // The tracking answer (Authorized once connected).
    static TrackingState trackingState();
    // Subscribers told the tracking answer after each connect.
    static std::vector<std::function<void(TrackingState)>>& CompletionTracking();
    // Whether the platform asks the user before tracking; always true.
    static bool RequireATT() { return true; }
    // Forgets the tracking answer and subscribers (a fresh application in tests).
    static void Reset();

    // Connects to Tenjin with the stored key.
    void Connect();

    void OnApplicationPause(bool pauseStatus) override;
    void CustomEvent(const Text&) override {}
    void CustomEvent(const Text&, const std::shared_ptr<EventDictionary>&) override {}
    void SessionEvent(const Text&, SessionStatue) override {}
    void ProgressStartedEvent(const std::shared_ptr<ProgressStartInfo>&) override {}
    void ProgressFailedEvent(const std::shared_ptr<ProgressFailedInfo>&) override {}
    void ProgressCompletedEvent(const std::shared_ptr<ProgressCompletedInfo>&) override {}
    void ErrorEvent(ErrorSeverity, const Text&) override {}
    void IAPEvent(InAppInfo info) override;
    void AdEvent(EventADSName, AdType, const Text&, EventADSResult) override {}

private:
    Text _key;
};

}  // namespace apps
