// The delivery state files as found on a device (install id, session numbers, attempt counts):
// any bytes in the file and its backup deliver a batch without a crash, with session and attempt
// numbers from 1 to 10^9 and times of this era, and leave a state that reads back as an object.
//
// Input: the GameAnalytics state file, then (after a line holding "----") its backup; the
// Facebook protocol reads the same bytes as its own state.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/clients/DeliveryState.h"
#include "apps/clients/FacebookProtocol.h"
#include "apps/clients/GameAnalyticsProtocol.h"
#include "runtime/save/AtomicFile.h"
#include "tests/fuzz/FuzzAnalytics.h"
#include "tests/fuzz/FuzzSupport.h"

using apps::clients::QueuedEvent;
using nlohmann::json;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = fuzz_support::SplitParts(fuzz_support::Text(data, size), 2);
    const std::filesystem::path folder = fuzz_support::ScratchDir() / "analytics";
    // Files left by the previous input would otherwise mix into this one and make a failure depend
    // on the order of inputs.
    std::filesystem::remove_all(folder);
    const std::string gameAnalytics = (folder / "GameAnalytics.delivery.json").string();
    const std::string facebook = (folder / "Facebook.delivery.json").string();
    for (const std::string& path : {gameAnalytics, facebook}) {
        fuzz_support::WriteOrRemove(path, &parts[0]);
        // Without a separator line there is no second part, and the null pointer asks for no
        // backup, so a main file standing alone is tried too.
        fuzz_support::WriteOrRemove(runtime::AtomicFile::BackupPath(path),
                                    parts.size() > 1 ? &parts[1] : nullptr);
    }

    testing_support::LoopbackCollector& collector = fuzz_analytics::Collector();
    apps::clients::HttpSession& http = fuzz_analytics::Session();
    const double now = fuzz_analytics::Now();
    apps::clients::GameAnalyticsProtocol protocol(
        fuzz_analytics::GameAnalyticsAt(collector.Url(), gameAnalytics));
    // A failed and then a completed try at the same "L1" make the protocol use the attempt counts
    // it read from the file.
    std::vector<QueuedEvent> batch{
        fuzz_analytics::Call(1, "session_start", "{}", now),
        fuzz_analytics::Call(2, "progression_event", R"({"status":"Fail","progression01":"L1"})", now),
        fuzz_analytics::Call(3, "progression_event", R"({"status":"Complete","progression01":"L1"})", now)};
    // The collector still holds requests from earlier inputs, so only those from this index on
    // belong to this batch.
    const size_t before = collector.Requests().size();
    apps::clients::DeliveryResult result = protocol.Deliver(batch, http);
    if (result.verdict != apps::clients::Verdict::Accepted)
        fuzz_support::Fail("a batch was not taken: " + result.reason);
    json events;
    std::vector<testing_support::CollectedRequest> requests = collector.Requests();
    // Asking for more than 7 characters, the length of "/events", keeps the subtraction from
    // wrapping on short paths. Parsing without exceptions turns a bad body into a value that is
    // not an array, so it fails the check below, as does a missing events call.
    for (size_t i = before; i < requests.size(); ++i)
        if (requests[i].path.size() > 7 &&
            requests[i].path.compare(requests[i].path.size() - 7, 7, "/events") == 0)
            events = json::parse(requests[i].text, nullptr, false);
    if (!events.is_array() || events.size() != 3)
        fuzz_support::Fail("the events call did not carry the batch");
    for (const json& event : events) {
        // The default of 0 lies outside the range, so a missing session number fails as well.
        const int64_t session = event.value("session_num", int64_t{0});
        if (session < 1 || session > 1000000000)
            fuzz_support::Fail("session_num out of range: " + event.dump());
        const int64_t time = event.value("client_ts", int64_t{0});
        // One day, 86400 seconds, is allowed on either side of the time given to the calls.
        if (time < now - 86400 || time > now + 86400)
            fuzz_support::Fail("client_ts out of range: " + event.dump());
        // The attempt number is optional, so it is checked only on events that carry it.
        if (event.contains("attempt_num")) {
            const int64_t attempt = event["attempt_num"].get<int64_t>();
            if (attempt < 1 || attempt > 1000000000)
                fuzz_support::Fail("attempt_num out of range: " + event.dump());
        }
    }
    // Loads through a new object, so the check sees what the delivery left on disk and not what
    // the protocol holds in memory.
    json state = apps::clients::DeliveryState(gameAnalytics).Load();
    if (!state.is_object() || !state.contains("user_id") || !state["user_id"].is_string())
        fuzz_support::Fail("the state after a batch does not read back");

    apps::clients::FacebookProtocol activation(fuzz_analytics::FacebookAt(collector.Url(), facebook));
    // Runs the second protocol on its own copy of the same bytes, with a single activation as its
    // batch.
    result = activation.Deliver({fuzz_analytics::Call(1, "activate_app", "{}", now)}, http);
    if (result.verdict != apps::clients::Verdict::Accepted)
        fuzz_support::Fail("an activation was not taken: " + result.reason);
    // Has to stay last, since it may destroy the collector that the reference above points to.
    fuzz_analytics::Recycle();
    return 0;
}
