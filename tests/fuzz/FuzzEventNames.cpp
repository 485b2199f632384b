// Custom analytics event names, as the game and its data pass them to the event hub: every name
// reaches each service client as a well-formed queued call, or is refused with the hub's own
// argument and format errors. For AppMetrica, "a:b:c" becomes event "a" with the nested
// parameters {"b": {"c": "null"}}.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "apps/analytics/AppMetricaEvents.h"
#include "apps/analytics/GameAnalyticsEvents.h"
#include "apps/clients/MemoryEventQueue.h"
#include "apps/clients/ServiceClients.h"
#include "apps/events/EventsLogger.h"
#include "apps/exceptions/ArgumentException.h"
#include "apps/exceptions/FormatException.h"
#include "tests/fuzz/FuzzSupport.h"

using nlohmann::json;

namespace {
std::shared_ptr<apps::clients::MemoryEventQueue> s_AppMetrica;
std::shared_ptr<apps::clients::MemoryEventQueue> s_GameAnalytics;

// True when the name is valid UTF-8, the only text the services' wire format can carry as is.
bool ValidUtf8(const std::string& name) {
    try {
        (void)json(name).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

// The payload of the newest queued call, parsed; fails when it is missing or malformed.
json Newest(apps::clients::MemoryEventQueue& queue, const std::string& call) {
    if (queue.Events().empty()) fuzz_support::Fail("nothing queued for " + call);
    const auto& event = queue.Events().back();
    if (event.call != call) fuzz_support::Fail("queued '" + event.call + "' instead of '" + call + "'");
    json payload = json::parse(event.payload, nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) fuzz_support::Fail("a queued payload is not a JSON object");
    return payload;
}

void CheckAppMetrica(const std::string& name) {
    json payload = Newest(*s_AppMetrica, "report_event");
    // Bytes that are not UTF-8 cannot survive the trip unchanged; a well-formed call is enough.
    if (!ValidUtf8(name)) return;
    size_t colon = name.find(':');
    if (colon == std::string::npos) {
        if (payload.value("name", json()) != json(name)) fuzz_support::Fail("AppMetrica renamed a plain event");
        return;
    }
    if (payload.value("name", json()) != json(name.substr(0, colon))) fuzz_support::Fail("AppMetrica event name wrong");
    if (!payload.contains("json") || !payload["json"].is_string()) fuzz_support::Fail("AppMetrica parameters missing");
    json level = json::parse(payload["json"].get<std::string>(), nullptr, false);
    if (level.is_discarded()) fuzz_support::Fail("AppMetrica parameters are not JSON");
    size_t start = colon + 1;
    while (true) {
        size_t next = name.find(':', start);
        std::string piece = name.substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (!level.is_object() || level.size() != 1 || !level.contains(piece))
            fuzz_support::Fail("AppMetrica parameters lost the piece '" + piece + "'");
        level = level[piece];
        if (next == std::string::npos) break;
        start = next + 1;
    }
    if (level != json("null")) fuzz_support::Fail("AppMetrica parameters do not end in \"null\"");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    s_AppMetrica = std::make_shared<apps::clients::MemoryEventQueue>();
    s_GameAnalytics = std::make_shared<apps::clients::MemoryEventQueue>();
    apps::clients::ServiceClients::SetQueueFactory([](const std::string& service, const apps::clients::StoreLimits&) {
        return std::static_pointer_cast<apps::clients::IEventQueue>(service == "AppMetrica" ? s_AppMetrica : s_GameAnalytics);
    });
    apps::AppMetricaInfo info;
    info.Logs = false;
    apps::EventsLogger::AddEvent(std::make_shared<apps::GameAnalyticsEvents>());
    apps::EventsLogger::AddEvent(std::make_shared<apps::AppMetricaEvents>(info));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = fuzz_support::Text(data, size);
    const size_t metricaBefore = s_AppMetrica->Count();
    const size_t analyticsBefore = s_GameAnalytics->Count();
    bool refused = false;
    try {
        apps::EventsLogger::CustomEvent(name);
    } catch (const apps::ArgumentException&) {
        refused = true;
    } catch (const apps::FormatException&) {
        refused = true;
    }
    const bool shouldRefuse = name.empty() || name.front() == ':' || name.back() == ':';
    if (refused != shouldRefuse) fuzz_support::Fail(refused ? "a well-formed name was refused" : "a malformed name was accepted");
    // The newest sink (AppMetrica) runs first, so a refused name reaches nobody.
    if (refused) {
        if (s_AppMetrica->Count() != metricaBefore || s_GameAnalytics->Count() != analyticsBefore)
            fuzz_support::Fail("a refused name was queued");
    } else {
        CheckAppMetrica(name);
        json payload = Newest(*s_GameAnalytics, "design_event");
        if (ValidUtf8(name) && payload.value("event_id", json()) != json(name))
            fuzz_support::Fail("GameAnalytics changed the event name");
    }
    // Keep the queues small: the policies flush nothing while offline.
    if (s_AppMetrica->Count() > 512) s_AppMetrica->RemoveThrough(s_AppMetrica->Events().back().id);
    if (s_GameAnalytics->Count() > 512) s_GameAnalytics->RemoveThrough(s_GameAnalytics->Events().back().id);
    return 0;
}
