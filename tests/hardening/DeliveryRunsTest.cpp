#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/hardening/ChildProcess.h"
#include "tests/hardening/DeliveryRuns.h"
#include "tests/support/TestEngine.h"

namespace hardening_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A headless win and a loss of the first level, delivering to a loopback collector that checks
// the services' documented rules: every call the dump shows as delivered reached the collector
// once, signed and complete; every other call left the queue with its reason; none is lost and
// none was refused.
TEST(DeliveryRuns, WinAndLossDeliverEveryDumpedCall) {
    testing_support::TempDir temp;
    testing_support::LoopbackCollector collector;
    fs::path assets = DeliveringAssets(temp.Path(), collector.Url());
    fs::path data = temp.Path() / "data";
    fs::path win = temp.Path() / "win.txt";
    fs::path loss = temp.Path() / "loss.txt";
    std::ofstream(win) << ReadText(fs::path(SourceDir()) / "tests/levels/level_0.win");
    std::ofstream(loss) << "0.5 tap-ui StartButton\n";
    std::string logs;
    for (const fs::path& script : {win, loss}) {
        ChildResult run =
            RunChild(RopeguardExe(), {"--headless", "--assets", assets.string(), "--data-dir", data.string(),
                                      "--level", "0", "--input", script.string(), "--frames", "1200"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        logs += run.err;
    }

    std::vector<Json> lines = DumpLines(data);
    std::map<std::string, int> dumped;
    std::map<std::string, int> states;
    size_t facebookDelivered = 0;
    bool won = false;
    bool lost = false;
    for (const Json& line : lines) {
        const std::string service = line["service"];
        const std::string state = line["state"];
        ++states[service + " " + state];
        // A call with a wire form that was not delivered says why.
        const bool wireless = line["call"] == "init" || line["call"] == "set_advertiser_id_collection" ||
                              line["call"] == "set_app_store_type" ||
                              line["data"].value("activation_of_start", false);
        if (state == "rejected" || (state == "skipped" && !wireless)) {
            EXPECT_FALSE(line.value("reason", std::string()).empty()) << line.dump();
        }
        if (service == "GameAnalytics" && state == "delivered") ++dumped[DumpedKey(line)];
        if (service == "Facebook" && state == "delivered") ++facebookDelivered;
        if (line["call"] == "progression_event" && line["data"]["status"] == "Complete") won = true;
        if (line["call"] == "progression_event" && line["data"]["status"] == "Fail") lost = true;
    }
    EXPECT_TRUE(won && lost) << "the runs did not win and lose";
    for (const char* service : {"GameAnalytics", "Facebook", "Tenjin"}) {
        EXPECT_EQ(states[std::string(service) + " queued"], 0) << service;
        EXPECT_EQ(states[std::string(service) + " rejected"], 0) << service;
    }
    EXPECT_EQ(states["GameAnalytics skipped"], 0);
    // Tenjin attributes phone installs only: on this system its app opens are skipped with that reason.
    EXPECT_GT(states["Tenjin skipped"], 0);
    EXPECT_GT(states["AppMetrica queued"], 0) << "AppMetrica keeps queueing";

    std::string problems;
    std::map<std::string, int> collected = CollectedEvents(collector.Requests(), problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(collected, dumped);
    // Each run starts and ends its session.
    int starts = 0;
    int ends = 0;
    for (const auto& [key, count] : dumped) {
        if (key.find(" user ") != std::string::npos) starts += count;
        if (key.find(" session_end ") != std::string::npos) ends += count;
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);

    size_t facebookEvents = 0;
    for (const auto& request : collector.Requests()) {
        EXPECT_EQ(request.path.rfind("/v0/", 0), std::string::npos) << "Tenjin is not sent to from this system";
        if (request.path != std::string("/v23.0/") + kTestFacebookId + "/activities") continue;
        EXPECT_EQ(testing_support::CheckFacebookRequest(request, kTestFacebookId, kTestFacebookToken), "");
        size_t at = request.body.find("custom_events=");
        ASSERT_NE(at, std::string::npos);
        for (size_t name = request.body.find("_eventName", at); name != std::string::npos;
             name = request.body.find("_eventName", name + 1))
            ++facebookEvents;
    }
    EXPECT_EQ(facebookEvents, facebookDelivered);
    EXPECT_EQ(facebookDelivered, 2u) << "one activation a run";

    // Keys stay out of the log and the dump.
    std::string dumpText;
    for (const Json& line : lines) dumpText += line.dump();
    for (const char* key : {kTestSecretKey, kTestGameKey, kTestFacebookToken, kTestTenjinKey}) {
        EXPECT_EQ(logs.find(key), std::string::npos) << key;
        EXPECT_EQ(dumpText.find(key), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace hardening_test
