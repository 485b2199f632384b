// The services' answers as each protocol reads them (status, Retry-After and body of the
// GameAnalytics init and events calls and of the Facebook app events call): any answer gives one
// of the four verdicts without a crash, a wait that is a number of seconds of at least 0, and a
// reason that never shows the protocol's keys.
//
// Input: the status (200 to 599) on the first line, the Retry-After value on the second, then
// the body.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/clients/FacebookProtocol.h"
#include "apps/clients/GameAnalyticsProtocol.h"
#include "tests/fuzz/FuzzAnalytics.h"
#include "tests/fuzz/FuzzSupport.h"

using apps::clients::DeliveryResult;
using testing_support::CollectedRequest;
using testing_support::CollectorAnswer;

namespace {
// A protocol's reason may quote the answer, but never with the protocol's own keys in it.
void Check(const DeliveryResult& result, const char* call, std::initializer_list<const char*> keys) {
    if (result.verdict != apps::clients::Verdict::Accepted &&
        result.verdict != apps::clients::Verdict::Retry &&
        result.verdict != apps::clients::Verdict::Rejected && result.verdict != apps::clients::Verdict::Halt)
        fuzz_support::Fail(std::string(call) + ": no verdict");
    if (!(result.retryAfter >= 0.0))
        fuzz_support::Fail(std::string(call) + ": a wait below 0 or not a number");
    for (const char* key : keys)
        if (result.reason.find(key) != std::string::npos)
            fuzz_support::Fail(std::string(call) + ": a key in the reason: " + result.reason);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    size_t first = text.find('\n');
    size_t second = first == std::string::npos ? std::string::npos : text.find('\n', first + 1);
    long status = std::strtol(text.substr(0, first).c_str(), nullptr, 10);
    CollectorAnswer answer;
    answer.status =
        status >= 200 && status <= 599 && status != 204 && status != 304 ? static_cast<int>(status) : 200;
    if (first != std::string::npos) {
        std::string wait =
            text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        std::string clean;
        for (char c : wait)
            if (c >= 0x20 && c < 0x7f) clean += c;
        if (!clean.empty()) answer.headers["Retry-After"] = clean;
    }
    if (second != std::string::npos) answer.body = text.substr(second + 1);

    testing_support::LoopbackCollector& collector = fuzz_analytics::Collector();
    // Every call gets the input's answer: the init call's answer decides whether events follow.
    collector.SetHandler([answer](const CollectedRequest&) { return answer; });
    const std::string folder = (fuzz_support::ScratchDir() / "analytics").string();
    apps::clients::GameAnalyticsProtocol gameAnalytics(
        fuzz_analytics::GameAnalyticsAt(collector.Url(), folder + "/GameAnalytics.delivery.json"));
    const double now = fuzz_analytics::Now();
    Check(gameAnalytics.Deliver({fuzz_analytics::Call(1, "session_start", "{}", now)},
                                fuzz_analytics::Session()),
          "GameAnalytics", {fuzz_analytics::kSecretKey, fuzz_analytics::kGameKey});
    apps::clients::FacebookProtocol facebook(
        fuzz_analytics::FacebookAt(collector.Url(), folder + "/Facebook.delivery.json"));
    Check(facebook.Deliver({fuzz_analytics::Call(1, "activate_app", "{}", now)}, fuzz_analytics::Session()),
          "Facebook", {fuzz_analytics::kFacebookToken});
    collector.SetHandler(nullptr);
    fuzz_analytics::Recycle();
    return 0;
}
