#pragma once

#include <memory>

#include "apps/clients/ServiceClient.h"
#include "apps/events/EventDictionary.h"
#include "apps/events/Text.h"

namespace apps::clients {

// GameAnalytics' progression statuses.
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
// GameAnalytics' error severities.
enum class GAErrorSeverity { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };
// GameAnalytics' ad actions.
enum class GAAdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
// GameAnalytics' ad types.
enum class GAAdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};

// The GameAnalytics client: queues its events in a bounded local store and sends batches on a
// fixed period.
class GameAnalyticsClient : public ServiceClient {
public:
    explicit GameAnalyticsClient(std::shared_ptr<IEventQueue> queue);

    // Batches of at most 500 calls, one every 8 seconds.
    static DispatchPolicy Policy();
    // The store is capped near 6 MB.
    static StoreLimits Limits();

    // Starts the client (a new session).
    void Initialize();
    // A progression step of a level.
    void NewProgressionEvent(GAProgressionStatus status, const Text& progression01);
    // A design event.
    void NewDesignEvent(const Text& eventName);
    // A design event with a value.
    void NewDesignEvent(const Text& eventName, float eventValue);
    // A design event with custom fields, merged with the global fields or not.
    void NewDesignEvent(const Text& eventName, const std::shared_ptr<EventDictionary>& customFields,
                        bool mergeFields);
    // An error event.
    void NewErrorEvent(GAErrorSeverity severity, const Text& message);
    // An ad event.
    void NewAdEvent(GAAdAction adAction, GAAdType adType, const Text& adSdkName, const Text& adPlacement);
    // The application went to the background (ends the session) or came back (starts one).
    void OnApplicationPause(bool paused);
    // The application ends: the open session ends with it.
    void OnApplicationQuit();

private:
    void EndSession();

    bool m_SessionOpen = false;
    double m_SessionStart = 0.0;
};

}  // namespace apps::clients
