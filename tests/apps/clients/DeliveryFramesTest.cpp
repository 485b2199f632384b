// The frame never waits on the network: under each way a collector can fail, the main thread's
// share of delivery (recording calls, running answers, sending the next batch) stays short, and
// so does stopping delivery with a request still out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/GameAnalyticsProtocol.h"
#include "apps/clients/HttpTransport.h"
#include "apps/clients/SqliteEventQueue.h"
#include "runtime/log/Log.h"
#include "tests/support/LoopbackCollector.h"
#include "tests/support/TestEngine.h"

namespace clients_test {
namespace {

using testing_support::CollectedRequest;
using testing_support::CollectorAnswer;
using Clock = std::chrono::steady_clock;

// Converting to a floating-point duration needs no duration_cast and keeps fractions of a
// millisecond, which an integer count would cut off.
double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

TEST(DeliveryFrames, NoFrameWaitsOnTheNetwork) {
    struct Mode {
        const char* name;
        std::function<CollectorAnswer(const CollectedRequest&)> answer;
    };
    const std::string huge(64 << 20, 'x');
    // Applies a failure to requests other than /init, which gets its usual answer. The client thus
    // gets past its opening request, and the failure falls on the events. The modes hold this
    // helper and the huge body by reference, so both must be declared ahead of them and outlive
    // the collectors.
    auto with = [](const CollectedRequest& request, const std::function<void(CollectorAnswer&)>& change) {
        CollectorAnswer answer = testing_support::LoopbackCollector::DefaultAnswer(request);
        if (request.path.find("/init") == std::string::npos) change(answer);
        return answer;
    };
    const std::vector<Mode> modes{
        {"answered at once",
         [](const CollectedRequest& r) { return testing_support::LoopbackCollector::DefaultAnswer(r); }},
        {"connection dropped",
         [&](const CollectedRequest& r) { return with(r, [](CollectorAnswer& a) { a.drop = true; }); }},
        {"held past the time-out",
         [&](const CollectedRequest& r) { return with(r, [](CollectorAnswer& a) { a.hold = 5.0; }); }},
        {"server error",
         [&](const CollectedRequest& r) { return with(r, [](CollectorAnswer& a) { a.status = 500; }); }},
        {"throttled",
         [&](const CollectedRequest& r) {
             return with(r, [](CollectorAnswer& a) {
                 a.status = 429;
                 a.headers["Retry-After"] = "1";
             });
         }},
        {"a 64 MiB answer",
         [&](const CollectedRequest& r) {
             return with(r, [&](CollectorAnswer& a) {
                 // The error status makes this batch fail as well, so the client comes back with
                 // it and the large body has to be received again.
                 a.status = 500;
                 a.body = huge;
             });
         }},
    };
    runtime::Log::SetEchoToStderr(false);
    testing_support::TempDir temp;
    // One clock for all clients. It isn't set back between modes, so a later client starts at the
    // time the one before it reached.
    double now = 0.0;
    // A client delivering to the collector, on a clock that runs fast, so that its 8 s interval
    // and its retries come every few frames.
    auto deliveringTo = [&](const testing_support::LoopbackCollector& collector, const std::string& name,
                            double timeout) {
        auto client = std::make_unique<apps::clients::GameAnalyticsClient>(
            std::make_shared<apps::clients::SqliteEventQueue>((temp.Path() / (name + ".sqlite")).string(),
                                                              apps::clients::GameAnalyticsClient::Limits()));
        apps::clients::GameAnalyticsEndpoint endpoint{collector.Url(),
                                                      "5c6bcb5402204249437fb5a7a80a4959",
                                                      "16813a12f718bc5c620f56944e1abc3ea13ccbac",
                                                      timeout,
                                                      (temp.Path() / (name + ".delivery.json")).string(),
                                                      runtime::DeviceInfo::Current()};
        client->SetTransport(std::make_shared<apps::clients::HttpTransport>(
            std::make_shared<apps::clients::GameAnalyticsProtocol>(endpoint)));
        client->SetClock([&] { return now; });
        // These waits are counted on the test's clock, which moves 0.25 a frame: 0.5 is two frames
        // and 2.0 is eight.
        client->SetRetryPolicy({0.5, 2.0}, 7);
        client->Initialize();
        return client;
    };
    int number = 0;
    for (const Mode& mode : modes) {
        testing_support::LoopbackCollector collector;
        collector.SetHandler(mode.answer);
        // The time-out of 0.3 s is real time and far below the 5 s for which one mode holds its
        // answer. The number gives each mode its own queue and delivery file.
        auto client = deliveringTo(collector, "mode" + std::to_string(++number), 0.3);
        std::vector<double> frames;
        for (int frame = 0; frame < 80; ++frame) {
            // Just the recording and the update are timed; the sleep below stays outside the
            // measurement.
            auto start = Clock::now();
            client->NewDesignEvent("Frame:Tick");
            client->Update();
            frames.push_back(Milliseconds(Clock::now() - start));
            // 80 steps of 0.25 make 20 s for the client, room for two intervals of 8 s. The sleeps
            // add up to at least 320 ms of real time, enough for a request to reach its time-out
            // of 0.3 s.
            now += 0.25;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        const double longest = *std::max_element(frames.begin(), frames.end());
        double total = 0.0;
        for (double f : frames) total += f;
        std::printf("%-24s requests %3zu  longest frame %6.2f ms  mean %5.2f ms\n", mode.name,
                    collector.Requests().size(), longest, total / static_cast<double>(frames.size()));
        // The /init request and at least one with events. Without this check, frames could be
        // short just because nothing was sent.
        EXPECT_GE(collector.Requests().size(), 2u) << mode.name;
        // Well above a disk write on a loaded machine, well below any network wait of these modes.
        EXPECT_LT(longest, 100.0) << mode.name;
    }

    // Stopping delivery while the collector holds a request, as the game's exit does.
    testing_support::LoopbackCollector holding;
    // Holds its answer to every request, /init included, so the client's very first request stays
    // out.
    holding.SetHandler([](const CollectedRequest&) {
        CollectorAnswer answer;
        answer.hold = 10.0;
        return answer;
    });
    // The time-out of 30 s lies beyond the 10 s hold, so the request can't end by itself while the
    // stop is timed.
    auto client = deliveringTo(holding, "held", 30.0);
    client->Flush();
    // Waits until the collector has the request, so that the stop below meets one in progress and
    // not one about to start.
    ASSERT_TRUE(holding.WaitFor(1, 5.0));
    ASSERT_TRUE(client->Sending());
    auto start = Clock::now();
    // Putting in another transport makes the client let go of the HTTP one, and that has to end
    // the request. A stop that waited for the answer would take up to 10 s, against the limit of
    // 25 ms.
    client->SetTransport(std::make_shared<apps::clients::OfflineTransport>());
    const double stop = Milliseconds(Clock::now() - start);
    std::printf("%-24s stop %6.2f ms\n", "a request held", stop);
    EXPECT_LT(stop, 25.0);
}

}  // namespace
}  // namespace clients_test
