/*
 * Runs the delivering clients with their SQLite queues, protocols and HTTP transport against a
 * collector on the loopback address. A test queues calls, flushes, and lets Answer run the
 * client's updates until the batch is settled; it then checks the requests received, the calls
 * still queued, the recorded outcomes and the log. Retry waits follow the test's own now, so they
 * cost no real time, whereas HTTP time-outs and held answers do. A second client on the same store
 * path plays the part of a restarted program.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "apps/clients/AnalyticsDelivery.h"
#include "apps/clients/AppMetricaClient.h"
#include "apps/clients/FacebookClient.h"
#include "apps/clients/FacebookProtocol.h"
#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/GameAnalyticsProtocol.h"
#include "apps/clients/HttpTransport.h"
#include "apps/clients/ServiceClients.h"
#include "apps/clients/SqliteEventQueue.h"
#include "apps/clients/TenjinClient.h"
#include "runtime/log/Log.h"
#include "tests/support/LoopbackCollector.h"
#include "tests/support/TestEngine.h"

namespace clients_test {
namespace {

using apps::clients::GameAnalyticsClient;
using apps::clients::Outcome;
using apps::clients::SqliteEventQueue;
using testing_support::CollectedRequest;
using testing_support::CollectorAnswer;
using Json = nlohmann::json;

// Shared by the client's endpoint and the signature check on the received requests. The log is
// also searched for both keys, which must not appear in it.
constexpr const char* kGameKey = "5c6bcb5402204249437fb5a7a80a4959";
constexpr const char* kSecretKey = "16cc472e91296c839529e85491535e7e48899a1d";

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first, because the subtraction would wrap around for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The fields of a form-encoded body.
std::map<std::string, std::string> Form(const std::string& body) {
    std::map<std::string, std::string> form;
    std::istringstream pairs(body);
    // Splits before decoding, so an ampersand that is part of a value and arrives as %26 does not
    // break the pair apart.
    for (std::string pair; std::getline(pairs, pair, '&');) {
        size_t eq = pair.find('=');
        std::string value;
        for (size_t i = eq + 1; i < pair.size(); ++i) {
            // Takes the two hex digits after the percent sign as one byte: "a%3Ab" reads 3A and
            // gives "a:b". The extra step of two skips the digits, and the loop's own step moves
            // past the last one. A plus sign is kept as it is.
            if (pair[i] == '%') {
                value += static_cast<char>(std::stoi(pair.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                value += pair[i];
            }
        }
        form[pair.substr(0, eq)] = value;
    }
    return form;
}

// Clients delivering to a loopback collector, on a clock the test moves, with the log's warnings kept.
class DeliveryTest : public ::testing::Test {
protected:
    DeliveryTest() {
        // The handler captures this object, so the destructor has to unsubscribe before the
        // members go away.
        m_Token = runtime::Log::Subscribe(
            [this](const std::string& text, const std::string&, runtime::LogKind kind) {
                // Everything above info level counts as a warning, while log keeps all lines, so a
                // search for a key in log covers the info lines too.
                if (kind != runtime::LogKind::Info) warnings.push_back(text);
                log += text + "\n";
            });
    }
    ~DeliveryTest() override { runtime::Log::Unsubscribe(m_Token); }

    // The path depends only on the service name, so a later client in the same test finds the
    // calls that an earlier one left.
    std::string Store(const std::string& service) const {
        return (temp.Path() / (service + ".sqlite")).string();
    }

    std::unique_ptr<GameAnalyticsClient> GameAnalytics(double timeout = 5.0) {
        auto client = std::make_unique<GameAnalyticsClient>(
            std::make_shared<SqliteEventQueue>(Store("GameAnalytics"), GameAnalyticsClient::Limits()));
        // The timeout is real time on the HTTP request and does not follow now. The JSON file for
        // the delivery state lies beside the queue, so both survive a restart and emptying the
        // folder resets both.
        apps::clients::GameAnalyticsEndpoint endpoint{collector.Url(),
                                                      kGameKey,
                                                      kSecretKey,
                                                      timeout,
                                                      (temp.Path() / "GameAnalytics.delivery.json").string(),
                                                      apps::clients::DeviceInfo::Current()};
        client->SetTransport(std::make_shared<apps::clients::HttpTransport>(
            std::make_shared<apps::clients::GameAnalyticsProtocol>(endpoint)));
        client->SetClock([this] { return now; });
        // With a base of 2.0 the first wait falls between 1 and 2 seconds and the second between 2
        // and 4, which the retry test relies on.
        client->SetRetryPolicy({2.0, 300.0}, 7);
        return client;
    }

    // Runs the client's frames until its batch is answered.
    static void Answer(apps::clients::ServiceClient& client) {
        // The comma makes each round update first and then ask whether a batch is still out. The
        // limit is 4000 rounds of 5 ms, about 20 seconds, so a lost answer fails the test instead
        // of hanging it. The test's clock stands still meanwhile, so no retry can start in here.
        for (int i = 0; i < 4000 && (client.Update(), client.Sending()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(client.Sending()) << "no answer came";
    }

    std::vector<CollectedRequest> Events() const {
        std::vector<CollectedRequest> out;
        // Leaves out the /init requests, so tests can count batches alone.
        for (const CollectedRequest& request : collector.Requests())
            if (EndsWith(request.path, "/events")) out.push_back(request);
        return out;
    }

    std::vector<Outcome> History() const {
        std::string error;
        std::vector<Outcome> out;
        // Reads the outcomes from the file, not from the client, so it shows what was really
        // recorded, in the order of the calls.
        for (const auto& settled : SqliteEventQueue::ReadHistory(Store("GameAnalytics"), error))
            out.push_back(settled.outcome);
        EXPECT_EQ(error, "");
        return out;
    }

    testing_support::TempDir temp;
    testing_support::LoopbackCollector collector;
    double now = 0.0;
    std::vector<std::string> warnings;
    std::string log;

private:
    int m_Token = 0;
};

TEST_F(DeliveryTest, GameAnalyticsEventsSignedAndComplete) {
    // The collector's clock runs an hour ahead of the device's.
    const auto local =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    collector.SetHandler([&](const CollectedRequest& request) {
        CollectorAnswer answer = testing_support::LoopbackCollector::DefaultAnswer(request);
        // Changes only the time in the normal answer, one hour ahead, so the client has an offset
        // to learn from /init before it stamps the events.
        if (EndsWith(request.path, "/init"))
            answer.body = Json{{"enabled", true}, {"server_ts", local + 3600}}.dump();
        return answer;
    });
    auto client = GameAnalytics();
    using apps::clients::GAProgressionStatus;
    // Goes out as the "user" event that opens the batch.
    client->Initialize();
    // Two rounds of the same level: the end of the first must carry attempt 1 and the end of the
    // second attempt 2.
    client->NewProgressionEvent(GAProgressionStatus::Start, "Level_1");
    client->NewProgressionEvent(GAProgressionStatus::Fail, "Level_1");
    client->NewDesignEvent("LevelDesign:ReasonFail:Level_Death");
    client->NewProgressionEvent(GAProgressionStatus::Start, "Level_1");
    client->NewProgressionEvent(GAProgressionStatus::Complete, "Level_1");
    client->NewDesignEvent("IAP:coins", 1.5f);
    client->NewErrorEvent(apps::clients::GAErrorSeverity::Warning, "low memory");
    client->NewAdEvent(apps::clients::GAAdAction::RewardReceived, apps::clients::GAAdType::RewardedVideo,
                       "standard", "shop");
    // The service takes no error without a severity and no empty id part: both stay on the device.
    client->NewErrorEvent(apps::clients::GAErrorSeverity::Undefined, "lost");
    client->NewDesignEvent(":Started");
    EXPECT_TRUE(collector.Requests().empty()) << "nothing goes before the interval";
    // No Flush is needed: pausing adds the session_end event and sends what is queued.
    client->OnApplicationPause(true);
    Answer(*client);

    auto requests = collector.Requests();
    // The handshake comes first and the whole batch follows in a single request.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(EndsWith(requests[0].path, "/init"));
    for (const auto& request : requests)
        EXPECT_EQ(testing_support::CheckGameAnalyticsRequest(request, kGameKey, kSecretKey), "")
            << request.text;
    Json events = Json::parse(requests[1].text);
    ASSERT_EQ(events.size(), 10u);
    std::vector<std::string> ids;
    for (const Json& event : events)
        ids.push_back(event["category"].get<std::string>() + " " + event.value("event_id", ""));
    EXPECT_EQ(ids, (std::vector<std::string>{"user ", "progression Start:Level_1", "progression Fail:Level_1",
                                             "design LevelDesign:ReasonFail:Level_Death",
                                             "progression Start:Level_1", "progression Complete:Level_1",
                                             "design IAP:coins", "error ", "ads ", "session_end "}));
    EXPECT_EQ(events[2]["attempt_num"], 1);
    EXPECT_EQ(events[5]["attempt_num"], 2);
    EXPECT_EQ(events[6]["value"], 1.5);
    EXPECT_EQ(events[7]["severity"], "warning");
    EXPECT_EQ(events[8]["ad_action"], "reward_received");
    EXPECT_EQ(events[8]["ad_type"], "rewarded_video");
    EXPECT_EQ(events[0]["session_num"], 1);
    // The stamp must follow the service's clock, an hour ahead of the device's. The tolerance of 5
    // seconds covers the time the test itself takes.
    EXPECT_NEAR(events[0]["client_ts"].get<double>(), static_cast<double>(local + 3600), 5.0);

    EXPECT_EQ(client->Queue().Count(), 0u);
    std::vector<Outcome> history = History();
    // Twelve calls were queued, the pause included. Two were skipped and ten delivered, and the
    // skipped ones are settled too, so they do not block the queue.
    ASSERT_EQ(history.size(), 12u);
    EXPECT_EQ(std::count(history.begin(), history.end(), Outcome::Skipped), 2);
    EXPECT_EQ(std::count(history.begin(), history.end(), Outcome::Delivered), 10);
    // Both skipped calls share one warning.
    ASSERT_EQ(warnings.size(), 1u) << log;
    EXPECT_NE(warnings[0].find("2 calls were not sent"), std::string::npos) << warnings[0];
}

TEST_F(DeliveryTest, FailedBatchesRetryWithGrowingWaits) {
    struct Case {
        const char* name;
        CollectorAnswer failure;
    };
    // The only case with a header; the checks below use that to choose which waiting time to
    // expect.
    CollectorAnswer throttled{429, "", false, 0.0, {{"Retry-After", "30"}}};
    // The third value drops the connection and the fourth holds the answer back. Holding for 3.0
    // seconds outlasts the 0.3 given to the client, so that case fails although its status is 200.
    const std::vector<Case> cases{{"server fault", {500, "", false, 0.0, {}}},
                                  {"unavailable", {503, "", false, 0.0, {}}},
                                  {"throttled", throttled},
                                  {"connection dropped", {200, "", true, 0.0, {}}},
                                  {"time-out", {200, "", false, 3.0, {}}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Clears the queue, its history and the delivery state for each case. The collector keeps
        // its requests, which is why they are counted from before.
        std::filesystem::remove_all(temp.Path());
        std::filesystem::create_directories(temp.Path());
        bool failing = true;
        // Reads failing by reference, so the service can recover later without a new handler.
        collector.SetHandler([&](const CollectedRequest& request) {
            if (EndsWith(request.path, "/events") && failing) return test.failure;
            return testing_support::LoopbackCollector::DefaultAnswer(request);
        });
        const size_t before = Events().size();
        auto client = GameAnalytics(0.3);
        client->Initialize();
        client->NewDesignEvent("a:b");
        client->Flush();
        Answer(*client);
        EXPECT_EQ(client->Failures(), 1);
        // The wait is partly random, so it is checked against a range. The upper end doubles with
        // each failure, from 2 to 4 seconds, and the lower end is half of it.
        const double first = client->RetryAt() - now;
        if (test.failure.headers.empty()) {
            EXPECT_GE(first, 1.0);
            EXPECT_LE(first, 2.0);
        } else {
            // Slightly under 30 to allow for floating-point rounding in the subtraction.
            EXPECT_GE(first, 29.99) << "the service's Retry-After is a floor";
        }
        // Nothing goes before the wait is over, whatever asks.
        now += first / 2;
        client->Flush();
        client->Update();
        EXPECT_FALSE(client->Sending());
        // At the exact end of the wait an update is enough to try again; no new event or flush is
        // needed.
        now = client->RetryAt();
        client->Update();
        Answer(*client);
        EXPECT_EQ(client->Failures(), 2);
        if (test.failure.headers.empty()) {
            EXPECT_GE(client->RetryAt() - now, 2.0);
            EXPECT_LE(client->RetryAt() - now, 4.0);
        }
        // Initialize and the design event are still there after two failures, because calls leave
        // the queue only once they are settled.
        EXPECT_EQ(client->Queue().Count(), 2u);
        failing = false;
        now = client->RetryAt();
        client->Update();
        Answer(*client);
        // A success clears the count, so a later failure starts again with the shortest wait.
        EXPECT_EQ(client->Failures(), 0);
        EXPECT_EQ(client->Queue().Count(), 0u);
        EXPECT_EQ(History(), (std::vector<Outcome>{Outcome::Delivered, Outcome::Delivered}));
        // The same batch every time, taken once. (HTTP clients try a request once more on a fresh
        // connection when a reused one closes unanswered, so a drop may count twice.)
        auto events = Events();
        ASSERT_GE(events.size() - before, 3u);
        // Even the time stamps must match, so a retry sends the same events again and does not
        // build newer ones.
        for (size_t i = before; i < events.size(); ++i) EXPECT_EQ(events[i].text, events.back().text);
        // A failure that can be retried is no reason for a warning.
        EXPECT_TRUE(warnings.empty()) << log;
    }
}

TEST_F(DeliveryTest, MalformedBatchDroppedNextOneSent) {
    bool reject = true;
    collector.SetHandler([&](const CollectedRequest& request) {
        if (EndsWith(request.path, "/events") && reject)
            return CollectorAnswer{400, R"({"errors":["bad event"]})", false, 0.0, {}};
        return testing_support::LoopbackCollector::DefaultAnswer(request);
    });
    auto client = GameAnalytics();
    client->Initialize();
    client->NewDesignEvent("a");
    client->Flush();
    Answer(*client);
    EXPECT_EQ(client->Queue().Count(), 0u);
    ASSERT_EQ(warnings.size(), 1u) << log;
    EXPECT_NE(warnings[0].find("rejected a batch of 2 calls as malformed"), std::string::npos) << warnings[0];
    // The warning quotes the service's answer, which is what tells a maintainer why the batch was
    // refused.
    EXPECT_NE(warnings[0].find("bad event"), std::string::npos) << warnings[0];
    reject = false;
    client->NewDesignEvent("b");
    client->Flush();
    Answer(*client);
    // Initialize shares the fate of "a" because a rejection covers the whole batch; "b" was queued
    // later and goes through.
    EXPECT_EQ(History(), (std::vector<Outcome>{Outcome::Rejected, Outcome::Rejected, Outcome::Delivered}));
    // One request for each batch, so the rejected one was not repeated.
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(DeliveryTest, RefusedKeyOrCollectionOffKeepsAll) {
    // The refusals come at different stages: at the events, at the handshake, and in a handshake
    // that succeeds with status 200 but says collection is off. All three must stop delivery in
    // the same way.
    const std::vector<std::pair<const char*, CollectorAnswer>> refusals{
        {"/events", {401, "", false, 0.0, {}}},
        {"/init", {401, "", false, 0.0, {}}},
        {"/init", {200, R"({"enabled":false,"server_ts":1})", false, 0.0, {}}}};
    for (const auto& [route, refusal] : refusals) {
        SCOPED_TRACE(std::string(route) + " " + refusal.body);
        std::filesystem::remove_all(temp.Path());
        std::filesystem::create_directories(temp.Path());
        warnings.clear();
        log.clear();
        // Copies both values into the handler, since the names from the loop's structured binding
        // end with each round while the collector keeps the handler.
        collector.SetHandler([&, route = std::string(route),
                              refusal = refusal](const CollectedRequest& request) {
            return EndsWith(request.path, route) ? refusal
                                                 : testing_support::LoopbackCollector::DefaultAnswer(request);
        });
        const size_t before = collector.Requests().size();
        auto client = GameAnalytics();
        client->Initialize();
        client->Flush();
        Answer(*client);
        EXPECT_TRUE(client->Halted());
        // Measured and not fixed, because the number of requests made before the refusal depends
        // on the route that refuses.
        const size_t asked = collector.Requests().size() - before;
        // Nothing more goes in this run, and nothing is lost.
        client->NewDesignEvent("a");
        client->Flush();
        // A halt is not a long wait: even 1000 seconds later nothing is tried again.
        now += 1000.0;
        client->Update();
        EXPECT_FALSE(client->Sending());
        EXPECT_EQ(collector.Requests().size() - before, asked);
        // Initialize and the event queued after the halt. Unlike a malformed batch, refused calls
        // are kept.
        EXPECT_EQ(client->Queue().Count(), 2u);
        ASSERT_EQ(warnings.size(), 1u) << log;
        EXPECT_NE(warnings[0].find("calls stay queued"), std::string::npos) << warnings[0];
        EXPECT_EQ(log.find(kGameKey), std::string::npos) << log;
        EXPECT_EQ(log.find(kSecretKey), std::string::npos) << log;
    }
}

TEST_F(DeliveryTest, KillMidDeliveryKeepsTheBatchQueued) {
    collector.SetHandler([](const CollectedRequest& request) {
        CollectorAnswer answer = testing_support::LoopbackCollector::DefaultAnswer(request);
        // Holds only the events, so the handshake completes and the batch is under way when the
        // client is destroyed.
        if (EndsWith(request.path, "/events")) answer.hold = 30.0;
        return answer;
    });
    {
        // The timeout is as long as the hold, so the client sees neither an answer nor a time-out
        // before it goes.
        auto client = GameAnalytics(30.0);
        client->Initialize();
        client->NewDesignEvent("a");
        // Handing the batch over does not wait for the service.
        client->Flush();
        EXPECT_TRUE(client->Sending());
        // Handing a batch over does not take it out of the queue; only an answer does. That is why
        // destroying the client here loses nothing.
        EXPECT_EQ(client->Queue().Count(), 2u);
        // The handshake and the events have both arrived, so the client is destroyed in the middle
        // of delivery and not before it.
        ASSERT_TRUE(collector.WaitFor(2, 10.0));
        // The client goes while the service still holds its answer: the worker stops at once.
    }
    std::string error;
    EXPECT_EQ(SqliteEventQueue::ReadFile(Store("GameAnalytics"), error).size(), 2u) << error;
    // An empty handler brings back the collector's default answers.
    collector.SetHandler({});
    auto client = GameAnalytics();
    // This client is not initialized and queues nothing, so whatever it sends was left by the
    // first one.
    client->Flush();
    Answer(*client);
    EXPECT_EQ(client->Queue().Count(), 0u);
    // The batch sent again carries the same session number: the counters follow the queue.
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, events[1].text);
}

TEST_F(DeliveryTest, FacebookActivationsGoAsAppEvents) {
    auto client = std::make_unique<apps::clients::FacebookClient>(
        std::make_shared<SqliteEventQueue>(Store("Facebook"), apps::clients::FacebookClient::Limits()));
    apps::clients::FacebookEndpoint endpoint{collector.Url() + "/v17.0",
                                             "1234567890",
                                             "fbclienttoken0",
                                             5.0,
                                             (temp.Path() / "Facebook.delivery.json").string(),
                                             apps::clients::DeviceInfo::Current()};
    client->SetTransport(std::make_shared<apps::clients::HttpTransport>(
        std::make_shared<apps::clients::FacebookProtocol>(endpoint)));
    client->SetClock([this] { return now; });
    // Queues four calls in this order: init, the activation, the logged event and the collection
    // switch. The outcomes below follow the same order.
    client->Init([&] {
        client->ActivateApp();
        client->LogAppEvent("fb_mobile_activate_app", std::nullopt, nullptr);
        client->SetAdvertiserIDCollectionEnabled(true);
    });
    client->Flush();
    Answer(*client);
    auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/v17.0/1234567890/activities");
    EXPECT_EQ(requests[0].headers["content-type"], "application/x-www-form-urlencoded");
    std::map<std::string, std::string> form = Form(requests[0].body);
    EXPECT_EQ(form["event"], "CUSTOM_APP_EVENTS");
    EXPECT_EQ(form["access_token"], "1234567890|fbclienttoken0");
    // A search limited to position 0, which makes it a test for the prefix.
    EXPECT_EQ(form["anon_id"].rfind("XZ", 0), 0u);
    Json events = Json::parse(form["custom_events"]);
    // The activation and the explicitly logged event both go out under the same name, so two equal
    // entries are right and not a duplicate.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["_eventName"], "fb_mobile_activate_app");
    EXPECT_EQ(events[1]["_eventName"], "fb_mobile_activate_app");
    std::string error;
    std::vector<Outcome> outcomes;
    for (const auto& settled : SqliteEventQueue::ReadHistory(Store("Facebook"), error))
        outcomes.push_back(settled.outcome);
    // Init and the collection switch have no app event to send and are settled as skipped, without
    // the warning that GameAnalytics gives for skipped calls.
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::Skipped, Outcome::Delivered, Outcome::Delivered,
                                              Outcome::Skipped}));
    EXPECT_TRUE(warnings.empty()) << log;

    // A token the Graph API refuses (400 with an OAuth error) halts instead of dropping.
    collector.SetHandler([](const CollectedRequest&) {
        // The status is the one that makes GameAnalytics drop a batch, so the client has to look
        // at the error type in the body to tell a refused token from bad data.
        return CollectorAnswer{400, R"({"error":{"type":"OAuthException","code":190}})", false, 0.0, {}};
    });
    client->ActivateApp();
    client->Flush();
    Answer(*client);
    EXPECT_TRUE(client->Halted());
    EXPECT_EQ(client->Queue().Count(), 1u);
    EXPECT_EQ(log.find("fbclienttoken0"), std::string::npos) << log;
}

TEST_F(DeliveryTest, OnlyRealKeysAndSafeAddressesDeliver) {
    testing_support::TestEngine engine;
    // The clients are shared by the whole process, so the test starts from fresh ones and resets
    // them again between settings.
    apps::clients::ServiceClients::Reset();
    apps::clients::AnalyticsDelivery delivery;
    EXPECT_FALSE(delivery.enabled) << "delivery is off unless the settings turn it on";
    delivery.enabled = true;
    // An address on another host without encryption, combined with complete keys, so only the
    // address can be the reason for refusing.
    delivery.gameAnalyticsUrl = "http://example.com";
    delivery.gameAnalyticsGameKey = kGameKey;
    delivery.gameAnalyticsSecretKey = kSecretKey;
    // The reverse case: the address is the collector's, but no Facebook keys are set.
    delivery.facebookUrl = collector.Url();
    apps::clients::ServiceClients::SetDelivery(delivery);
    EXPECT_FALSE(apps::clients::ServiceClients::GameAnalytics().Delivers())
        << "keys never go over plain http to another host";
    EXPECT_FALSE(apps::clients::ServiceClients::Facebook().Delivers()) << "placeholder keys keep queueing";
    EXPECT_FALSE(apps::clients::ServiceClients::AppMetrica().Delivers());
    EXPECT_FALSE(apps::clients::ServiceClients::Tenjin().Delivers());
    EXPECT_EQ(warnings.size(), 2u) << log;
    EXPECT_EQ(log.find(kSecretKey), std::string::npos) << log;

    // Discards the clients set up above before the new address is applied; the keys stay the same,
    // so the address alone makes the difference.
    apps::clients::ServiceClients::Reset();
    delivery.gameAnalyticsUrl = collector.Url();
    apps::clients::ServiceClients::SetDelivery(delivery);
    EXPECT_TRUE(apps::clients::ServiceClients::GameAnalytics().Delivers());
    apps::clients::ServiceClients::Reset();
    // Leaves the shared clients with default settings, where delivery is off, so later tests do
    // not send to this collector.
    apps::clients::ServiceClients::SetDelivery(apps::clients::AnalyticsDelivery{});
    // Setting up delivery must not contact the service by itself; requests start only with queued
    // calls.
    EXPECT_TRUE(collector.Requests().empty());
}

}  // namespace
}  // namespace clients_test
