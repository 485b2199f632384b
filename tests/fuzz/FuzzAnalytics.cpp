/*
 * Keeps one loopback collector and one HTTP session alive across fuzz inputs, and builds the
 * endpoints and queued calls delivered through them. Collector() makes the collector on demand,
 * and Recycle() drops it now and then so that the next request for it starts afresh.
 */
#include "tests/fuzz/FuzzAnalytics.h"

#include <chrono>
#include <memory>

namespace fuzz_analytics {

namespace {
std::unique_ptr<testing_support::LoopbackCollector> s_Collector;
int s_Inputs = 0;
}  // namespace

testing_support::LoopbackCollector& Collector() {
    if (!s_Collector) s_Collector = std::make_unique<testing_support::LoopbackCollector>();
    return *s_Collector;
}

apps::clients::HttpSession& Session() {
    static apps::clients::HttpSession s_Session;
    return s_Session;
}

void Recycle() {
    // Acts on inputs 100, 200 and so on. References from Collector() dangle afterwards, so call
    // this last in an input.
    if (++s_Inputs % 100 == 0) s_Collector.reset();
}

double Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

apps::clients::QueuedEvent Call(int64_t id, const std::string& call, const std::string& payload,
                                double time) {
    apps::clients::QueuedEvent event;
    event.id = id;
    event.time = time;
    event.session = "0123456789abcdef0123456789abcdef";
    event.call = call;
    event.payload = payload;
    return event;
}

apps::clients::GameAnalyticsEndpoint GameAnalyticsAt(const std::string& url, const std::string& statePath) {
    return {url, kGameKey, kSecretKey, 2.0, statePath, runtime::DeviceInfo::Current()};
}

apps::clients::FacebookEndpoint FacebookAt(const std::string& url, const std::string& statePath) {
    return {
        url + "/v23.0", kFacebookId, kFacebookToken, 2.0, statePath, runtime::DeviceInfo::Current()};
}

}  // namespace fuzz_analytics
