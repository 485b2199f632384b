#pragma once

#include <string>

#include "runtime/assets/Serializable.h"

namespace apps::clients {

// Where and with which keys the service clients deliver their queues, inside the integration
// settings. Off by default; a key left at its placeholder keeps its service queueing. Keys are
// never logged or dumped.
class AnalyticsDelivery : public runtime::Serializable {
public:
    void VisitFields(runtime::FieldVisitor& visitor) override;

    // Bounds of timeoutSeconds, and what a value outside them (or not a number) stands for.
    static constexpr double kShortestTimeout = 0.1;
    static constexpr double kLongestTimeout = 600.0;
    static constexpr double kDefaultTimeout = 10.0;

    // The time-out a request gets: timeoutSeconds when within its bounds, else the default.
    double Timeout() const;
    // True for a key still at a placeholder ("Entry ...", or one that says PLACEHOLDER) or empty.
    static bool IsPlaceholder(const std::string& key);
    // True when a URL may carry keys: https to a host, or http to this device only, without a
    // user name, password, query or fragment.
    static bool IsSafeUrl(const std::string& url);

    // Deliver at all.
    bool enabled = false;
    // Seconds one request may take.
    float timeoutSeconds = 10.f;
    // The GameAnalytics collector (v2 REST) and the game's keys.
    std::string gameAnalyticsUrl = "https://api.gameanalytics.com";
    std::string gameAnalyticsGameKey = "Entry GameAnalytics game key...";
    std::string gameAnalyticsSecretKey = "Entry GameAnalytics secret key...";
    // The Facebook Graph API (app events) and the app's id and client token.
    std::string facebookUrl = "https://graph.facebook.com/v23.0";
    std::string facebookAppId = "Entry Facebook ID...";
    std::string facebookClientToken = "Entry Facebook client token...";
    // Tenjin's server-to-server interface; its key is the integration settings' Tenjin key.
    std::string tenjinUrl = "https://track.tenjin.com";
};

}  // namespace apps::clients
