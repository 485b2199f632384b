#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "apps/clients/DeliveryState.h"
#include "apps/clients/IServiceProtocol.h"
#include "runtime/app/DeviceInfo.h"

namespace apps::clients {

// Where a GameAnalytics client delivers to.
struct GameAnalyticsEndpoint {
    // The collector's root ("https://api.gameanalytics.com").
    std::string url;
    std::string gameKey;
    std::string secretKey;
    double timeout = 10.0;
    // The protocol's state file (install id, session numbers, attempt counts).
    std::string statePath;
    runtime::DeviceInfo device;
};

// The GameAnalytics collector's REST API (v2): an init call once per run (its "enabled" answer
// and server time are honoured), then each batch as one gzip JSON array of events, signed with
// HMAC-SHA256 of the body under the secret key. Calls the collector would refuse are skipped
// here, as the service's own SDK does, so that one bad event does not cost the batch. A 400
// answer that names the events it refused settles only those; a 413 (batch too large) sends the
// batch again in halves.
class GameAnalyticsProtocol : public IServiceProtocol {
public:
    explicit GameAnalyticsProtocol(GameAnalyticsEndpoint endpoint);

    DeliveryResult Deliver(const std::vector<QueuedEvent>& batch, HttpSession& http) override;

    // The counters that follow the queue: session numbers and level attempts.
    struct Counters {
        int sessionNum = 0;
        std::string lastSession;
        nlohmann::json attempts = nlohmann::json::object();
    };
    // The event a queued call becomes under the counters (which it advances), without the shared
    // fields; none when the collector takes no such call (why says why, empty for calls that
    // have no wire form).
    static std::optional<nlohmann::json> EventOf(const QueuedEvent& call, Counters& counters,
                                                 std::string& why);
    // The lower-case UUID form of a client session id.
    static std::string SessionUuid(const std::string& session);
    // The events of a 400 answer's body that the collector names as refused, as indexes into the
    // events sent, each with the collector's reason; none when the body names none it can match.
    static std::vector<std::pair<size_t, std::string>> RefusedEvents(const std::string& body,
                                                                     const nlohmann::json& sent);

private:
    struct Part;
    DeliveryResult Init(HttpSession& http);
    HttpResponse Post(HttpSession& http, const std::string& route, const std::string& json);
    // Sends the events [begin, end), halving on a 413.
    Part SendEvents(HttpSession& http, const nlohmann::json& events, size_t begin, size_t end);

    GameAnalyticsEndpoint m_Endpoint;
    DeliveryState m_State;
    bool m_Initialized = false;
    // Seconds to add to the device's clock to get the collector's.
    double m_Offset = 0.0;
};

}  // namespace apps::clients
