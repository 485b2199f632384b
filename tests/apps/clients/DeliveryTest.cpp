/*
 * Checks delivery from end to end: clients record calls into SQLite queues, an HTTP transport
 * sends them to a collector on this machine, and the answers decide whether calls are settled,
 * retried or kept. The fixture owns the collector, the store folder, the clock and the captured
 * log, and builds clients on top of them. A typical test sets the collector's handler, records
 * calls, starts a send, pumps Answer until nothing is out, then reads the queue count and the
 * settled history from the store's file. Waits between retries pass by moving the clock; network
 * time is real.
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
#include "apps/clients/TenjinProtocol.h"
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

// The same pair goes into the client's endpoint and into the check of the received requests, so
// the collector's side can verify the signature.
constexpr const char* kGameKey = "5c6bcb5402204249437fb5a7a80a4959";
constexpr const char* kSecretKey = "16cc472e91296c839529e85491535e7e48899a1d";

// The size is compared first, since the unsigned subtraction would wrap for an end longer than the
// text; such an end gives false.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Clients delivering to a loopback collector, on a clock the test moves, with the log's warnings kept.
class DeliveryTest : public ::testing::Test {
protected:
    DeliveryTest() {
        // Errors land in warnings too, as everything but Info is kept there, while log holds the
        // lines of all kinds. The callback captures this, so the destructor has to unsubscribe
        // before the members go.
        m_Token = runtime::Log::Subscribe(
            [this](const std::string& text, const std::string&, runtime::LogKind kind) {
                if (kind != runtime::LogKind::Info) warnings.push_back(text);
                log += text + "\n";
            });
    }
    ~DeliveryTest() override { runtime::Log::Unsubscribe(m_Token); }

    std::string Store(const std::string& service) const {
        return (temp.Path() / (service + ".sqlite")).string();
    }

    // The queue and the delivery file have fixed names in the test's folder, so a second client
    // built in the same test takes up where the first left off. The time-out is in real seconds,
    // unlike the waits between retries.
    std::unique_ptr<GameAnalyticsClient> GameAnalytics(double timeout = 5.0) {
        auto client = std::make_unique<GameAnalyticsClient>(
            std::make_shared<SqliteEventQueue>(Store("GameAnalytics"), GameAnalyticsClient::Limits()));
        apps::clients::GameAnalyticsEndpoint endpoint{collector.Url(),
                                                      kGameKey,
                                                      kSecretKey,
                                                      timeout,
                                                      (temp.Path() / "GameAnalytics.delivery.json").string(),
                                                      runtime::DeviceInfo::Current()};
        client->SetTransport(std::make_shared<apps::clients::HttpTransport>(
            std::make_shared<apps::clients::GameAnalyticsProtocol>(endpoint)));
        client->SetClock([this] { return now; });
        // The first number sets the scale of the waits: the retry test sees 1 to 2 s after one
        // failure and 2 to 4 s after two.
        client->SetRetryPolicy({2.0, 300.0}, 7);
        return client;
    }

    // The advertising id is passed as a function, which goes into the endpoint, so a test can
    // stand for a device with an id or for one whose user opted out.
    std::unique_ptr<apps::clients::FacebookClient> Facebook(std::function<runtime::AdvertisingId()> advertising) {
        auto client = std::make_unique<apps::clients::FacebookClient>(
            std::make_shared<SqliteEventQueue>(Store("Facebook"), apps::clients::FacebookClient::Limits()));
        apps::clients::FacebookEndpoint endpoint{collector.Url() + "/v23.0",
                                                 "1234567890",
                                                 "fbclienttoken0",
                                                 5.0,
                                                 (temp.Path() / "Facebook.delivery.json").string(),
                                                 runtime::DeviceInfo::Current(),
                                                 std::move(advertising)};
        client->SetTransport(std::make_shared<apps::clients::HttpTransport>(
            std::make_shared<apps::clients::FacebookProtocol>(endpoint)));
        client->SetClock([this] { return now; });
        client->SetRetryPolicy({2.0, 300.0}, 7);
        return client;
    }

    // An empty folder and log for the next case of a table.
    void StartAfresh() {
        // To be called while no client has its store open here; in the table tests the client
        // lives inside the loop body and is gone by the next round. The clock and the collector's
        // list of requests are not reset, so those tests note the list's size first and count from
        // there.
        std::filesystem::remove_all(temp.Path());
        std::filesystem::create_directories(temp.Path());
        warnings.clear();
        log.clear();
    }

    // Runs the client's frames until its batch is answered.
    static void Answer(apps::clients::ServiceClient& client) {
        // The comma makes each round call Update first and then ask Sending: answers are taken in
        // by Update, so waiting without it would not end. 4000 rounds of 5 ms give an answer at
        // least 20 s. The assertion below leaves just this helper, not the test that called it.
        for (int i = 0; i < 4000 && (client.Update(), client.Sending()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(client.Sending()) << "no answer came";
    }

    std::vector<CollectedRequest> Events() const {
        std::vector<CollectedRequest> out;
        // Keeps the order of arrival and leaves out /init, so positions in the result count
        // attempts to send events.
        for (const CollectedRequest& request : collector.Requests())
            if (EndsWith(request.path, "/events")) out.push_back(request);
        return out;
    }

    std::vector<Outcome> History(const std::string& service = "GameAnalytics") const {
        std::vector<Outcome> out;
        for (const auto& settled : Settled(service)) out.push_back(settled.outcome);
        return out;
    }

    // Reads the store's file directly and doesn't ask the client, so it works while a client is
    // still open and shows what was really written. Settled calls are those delivered, rejected or
    // skipped; calls still waiting are not among them.
    std::vector<apps::clients::SettledEvent> Settled(const std::string& service = "GameAnalytics") const {
        std::string error;
        auto settled = SqliteEventQueue::ReadHistory(Store(service), error);
        EXPECT_EQ(error, "");
        return settled;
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
        // The answer to /init carries the server's time. The client has to take the difference to
        // its own clock and add it to event times, which is why client_ts is expected at local +
        // 3600 further down.
        if (EndsWith(request.path, "/init"))
            answer.body = Json{{"enabled", true}, {"server_ts", local + 3600}}.dump();
        return answer;
    });
    auto client = GameAnalytics();
    using apps::clients::GAProgressionStatus;
    client->Initialize();
    // Two attempts at one level: Start and Fail make the first, Start and Complete the second. The
    // Fail event must carry attempt_num 1 and the Complete event 2.
    client->NewProgressionEvent(GAProgressionStatus::Start, "Level_1");
    client->NewProgressionEvent(GAProgressionStatus::Fail, "Level_1");
    client->NewDesignEvent("LevelDesign:ReasonFail:Level_Death");
    client->NewProgressionEvent(GAProgressionStatus::Start, "Level_1");
    client->NewProgressionEvent(GAProgressionStatus::Complete, "Level_1");
    client->NewDesignEvent("IAP:coins", 1.5f);
    auto fields = std::make_shared<apps::EventDictionary>();
    fields->Set("inappID", std::string("gems"));
    fields->Set("price", 2.5);
    client->NewDesignEvent("IAPEvent", fields, false);
    client->NewErrorEvent(apps::clients::GAErrorSeverity::Warning, "low memory");
    client->NewAdEvent(apps::clients::GAAdAction::RewardReceived, apps::clients::GAAdType::RewardedVideo,
                       "standard", "shop");
    // The service takes no error without a severity and no empty id part: both stay on the device.
    client->NewErrorEvent(apps::clients::GAErrorSeverity::Undefined, "lost");
    client->NewDesignEvent(":Started");
    // Nor ad actions it does not list.
    client->NewAdEvent(apps::clients::GAAdAction::Request, apps::clients::GAAdType::Interstitial, "standard",
                       "level_end");
    EXPECT_TRUE(collector.Requests().empty()) << "nothing goes before the interval";
    // Pausing closes the session and sends at once, though the clock still stands at 0. It adds
    // the session_end event that comes last in the batch.
    client->OnApplicationPause(true);
    Answer(*client);

    auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(EndsWith(requests[0].path, "/init"));
    for (const auto& request : requests)
        EXPECT_EQ(testing_support::CheckGameAnalyticsRequest(request, kGameKey, kSecretKey), "")
            << request.text;
    Json events = Json::parse(requests[1].text);
    ASSERT_EQ(events.size(), 11u);
    std::vector<std::string> ids;
    // Categories without an id fall back to an empty text, hence entries such as "user " that end
    // in a space.
    for (const Json& event : events)
        ids.push_back(event["category"].get<std::string>() + " " + event.value("event_id", ""));
    EXPECT_EQ(ids, (std::vector<std::string>{"user ", "progression Start:Level_1", "progression Fail:Level_1",
                                             "design LevelDesign:ReasonFail:Level_Death",
                                             "progression Start:Level_1", "progression Complete:Level_1",
                                             "design IAP:coins", "design IAPEvent", "error ", "ads ",
                                             "session_end "}));
    EXPECT_EQ(events[2]["attempt_num"], 1);
    EXPECT_EQ(events[5]["attempt_num"], 2);
    EXPECT_EQ(events[6]["value"], 1.5);
    EXPECT_EQ(events[7]["custom_fields"], (Json{{"inappID", "gems"}, {"price", 2.5}}));
    EXPECT_EQ(events[8]["severity"], "warning");
    EXPECT_EQ(events[9]["ad_action"], "reward_received");
    EXPECT_EQ(events[9]["ad_type"], "rewarded_video");
    EXPECT_EQ(events[0]["session_num"], 1);
    // The 5 s allow for the time between reading the clock at the top of the test and recording
    // the first event.
    EXPECT_NEAR(events[0]["client_ts"].get<double>(), static_cast<double>(local + 3600), 5.0);
    // The device as the system describes it, and the game's version as the build.
    const runtime::DeviceInfo& device = runtime::DeviceInfo::Current();
    EXPECT_EQ(events[0]["os_version"], "linux " + device.osVersion);
    EXPECT_EQ(events[0]["device"], device.model);
    EXPECT_EQ(events[0]["manufacturer"], device.manufacturer);
    EXPECT_EQ(events[0]["build"], device.build);

    EXPECT_EQ(client->Queue().Count(), 0u);
    std::vector<apps::clients::SettledEvent> settled = Settled();
    // 14 calls were recorded, counting Initialize and the pause: 11 went out and 3 were held back.
    // Skipped calls are kept in the history with their reason but appear in no request.
    ASSERT_EQ(settled.size(), 14u);
    std::vector<std::string> skipped;
    for (const auto& call : settled)
        if (call.outcome == Outcome::Skipped) skipped.push_back(call.event.call + ": " + call.reason);
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_NE(skipped[2].find("ad_event: ad action 'Request' is not one the service lists"), std::string::npos)
        << skipped[2];
    // The three refusals are gathered into one warning that gives their number.
    ASSERT_EQ(warnings.size(), 1u) << log;
    EXPECT_NE(warnings[0].find("3 calls were not sent"), std::string::npos) << warnings[0];
    // The same refusal again later in the run: kept as skipped, without another warning.
    client->OnApplicationPause(false);
    client->NewAdEvent(apps::clients::GAAdAction::Loaded, apps::clients::GAAdType::Interstitial, "standard",
                       "level_end");
    client->NewAdEvent(apps::clients::GAAdAction::Request, apps::clients::GAAdType::Interstitial, "standard",
                       "level_end");
    client->Flush();
    Answer(*client);
    EXPECT_EQ(History().back(), Outcome::Skipped);
    // Two calls are skipped in this round, but the warning counts one: the 'Loaded' action is new,
    // while 'Request' had been reported with the first batch.
    ASSERT_EQ(warnings.size(), 2u) << log;
    EXPECT_NE(warnings[1].find("1 call was not sent"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[1].find("'Loaded'"), std::string::npos) << warnings[1];
}

TEST_F(DeliveryTest, FailedBatchesRetryWithGrowingWaits) {
    struct Case {
        const char* name;
        CollectorAnswer failure;
    };
    // The fields are status, body, drop, hold in seconds, and headers. In the list below, the
    // dropped connection and the time-out carry status 200, because there the failure is that no
    // answer arrives in time: a hold of 3 s against a time-out of 0.3 s.
    CollectorAnswer throttled{429, "", false, 0.0, {{"Retry-After", "30"}}};
    const std::vector<Case> cases{{"server fault", {500, "", false, 0.0, {}}},
                                  {"unavailable", {503, "", false, 0.0, {}}},
                                  {"throttled", throttled},
                                  {"connection dropped", {200, "", true, 0.0, {}}},
                                  {"time-out", {200, "", false, 3.0, {}}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StartAfresh();
        // Captured by reference, so the same handler turns from failing to answering normally when
        // the flag is cleared below.
        bool failing = true;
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
        const double first = client->RetryAt() - now;
        // With a scale of 2 s the first wait lies between half of it and the whole, 1 to 2 s; the
        // second failure doubles that to 2 to 4 s. A Retry-After of 30 s overrides the shorter
        // wait, and 29.99 leaves room for rounding in the subtraction.
        if (test.failure.headers.empty()) {
            EXPECT_GE(first, 1.0);
            EXPECT_LE(first, 2.0);
        } else {
            EXPECT_GE(first, 29.99) << "the service's Retry-After is a floor";
        }
        // Nothing goes before the wait is over, whatever asks.
        now += first / 2;
        client->Flush();
        client->Update();
        EXPECT_FALSE(client->Sending());
        // Right at the end of the wait a plain Update is enough to send again; no flush is needed.
        now = client->RetryAt();
        client->Update();
        Answer(*client);
        EXPECT_EQ(client->Failures(), 2);
        if (test.failure.headers.empty()) {
            EXPECT_GE(client->RetryAt() - now, 2.0);
            EXPECT_LE(client->RetryAt() - now, 4.0);
        }
        // Both calls, Initialize and the design event, are still queued after two failures. A
        // batch leaves the queue when it is settled, not when it is sent.
        EXPECT_EQ(client->Queue().Count(), 2u);
        failing = false;
        now = client->RetryAt();
        client->Update();
        Answer(*client);
        EXPECT_EQ(client->Failures(), 0);
        EXPECT_EQ(client->Queue().Count(), 0u);
        EXPECT_EQ(History(), (std::vector<Outcome>{Outcome::Delivered, Outcome::Delivered}));
        // The same batch every time, taken once. (HTTP clients try a request once more on a fresh
        // connection when a reused one closes unanswered, so a drop may count twice.)
        auto events = Events();
        // Two failed tries and the one that was taken, counted from this case's start. Their texts
        // must match exactly, so a retry must not build the events anew with other times.
        ASSERT_GE(events.size() - before, 3u);
        for (size_t i = before; i < events.size(); ++i) EXPECT_EQ(events[i].text, events.back().text);
        // A passing fault isn't worth a warning, as the calls are delivered in the end.
        EXPECT_TRUE(warnings.empty()) << log;
    }
}

TEST_F(DeliveryTest, RefusedEventsSettleAloneTheRestDelivered) {
    // The collector names the events it refused in its 400 answer, as the service does; an answer
    // that names none refuses the whole request.
    struct Case {
        const char* name;
        bool named;
        std::vector<Outcome> outcomes;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"events named", true, {Outcome::Delivered, Outcome::Rejected, Outcome::Delivered, Outcome::Rejected},
         "the service refused it: not_in_allowed_values at /event_id"},
        {"nothing named", false, {Outcome::Rejected, Outcome::Rejected, Outcome::Rejected, Outcome::Rejected},
         "HTTP 400"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StartAfresh();
        bool refuse = true;
        collector.SetHandler([&](const CollectedRequest& request) {
            if (!EndsWith(request.path, "/events") || !refuse)
                return testing_support::LoopbackCollector::DefaultAnswer(request);
            // Returns the refused events themselves, next to their errors, so the client has to
            // match them with the calls it sent. An event counts as refused when its id begins
            // with "bad".
            Json refused = Json::array();
            for (const Json& event : Json::parse(request.text))
                if (event.value("event_id", "").find("bad") == 0)
                    refused.push_back(Json{{"event", event},
                                           {"errors", {{{"error_type", "not_in_allowed_values"}, {"path", "/event_id"}}}}});
            // The unnamed form is an object with a plain message, not an array of events. It gives
            // the client nothing to match, so all four calls count as refused.
            return CollectorAnswer{400, test.named ? refused.dump() : R"({"errors":["bad event"]})", false, 0.0, {}};
        });
        auto client = GameAnalytics();
        // Initialize makes the first of the four calls, followed by the three design events. That
        // is the order of the outcomes in the table: in the first row, positions 1 and 3 are the
        // bad ones.
        client->Initialize();
        client->NewDesignEvent("bad:one");
        client->NewDesignEvent("good");
        client->NewDesignEvent("bad:two");
        client->Flush();
        Answer(*client);
        EXPECT_EQ(client->Queue().Count(), 0u);
        auto settled = Settled();
        ASSERT_EQ(settled.size(), test.outcomes.size());
        for (size_t i = 0; i < settled.size(); ++i) {
            EXPECT_EQ(settled[i].outcome, test.outcomes[i]) << i;
            if (settled[i].outcome == Outcome::Rejected)
                EXPECT_NE(settled[i].reason.find(test.reason), std::string::npos) << settled[i].reason;
            else
                EXPECT_EQ(settled[i].reason, "");
        }
        ASSERT_EQ(warnings.size(), 1u) << log;
        EXPECT_NE(warnings[0].find(test.named ? "refused 2 calls" : "refused 4 calls"), std::string::npos)
            << warnings[0];
        // Delivery goes on.
        refuse = false;
        client->NewDesignEvent("next");
        client->Flush();
        Answer(*client);
        EXPECT_EQ(History().back(), Outcome::Delivered);
    }
}

TEST_F(DeliveryTest, TooLargeBatchGoesInHalvesNothingLost) {
    // The collector takes at most three events a request; one event it takes in no request.
    bool failSecondHalf = false;
    int served = 0;
    collector.SetHandler([&](const CollectedRequest& request) {
        if (!EndsWith(request.path, "/events")) return testing_support::LoopbackCollector::DefaultAnswer(request);
        Json events = Json::parse(request.text);
        bool huge = false;
        for (const Json& event : events) huge = huge || event.value("event_id", "") == "huge";
        // An oversized request gets 413, and so does one that contains the huge event, however
        // small it is. Halving can therefore help the others but not that event, which is refused
        // even when it goes alone.
        if (events.size() > 3 || huge) return CollectorAnswer{413, "", false, 0.0, {}};
        // The counter moves just while the flag is set, because && stops at a false left side. In
        // the second half of the test the first part is taken, and parts after it get 503.
        if (failSecondHalf && ++served > 1) return CollectorAnswer{503, "", false, 0.0, {}};
        return testing_support::LoopbackCollector::DefaultAnswer(request);
    });
    auto client = GameAnalytics();
    client->Initialize();
    // With Initialize this makes eight events. Halves of four are still above the limit of three,
    // so they are split again; the half with the huge event goes on shrinking until that event
    // stands alone. It was recorded fourth, so its place in the history is 3.
    for (const char* id : {"a", "b", "huge", "c", "d", "e", "f"}) client->NewDesignEvent(id);
    client->Flush();
    Answer(*client);
    EXPECT_EQ(client->Queue().Count(), 0u);
    std::vector<std::string> taken;
    // Looks at the events the collector accepted, not at those it was sent. The events of the
    // refused large requests would otherwise show up again here.
    for (const CollectedRequest& request : collector.Requests())
        for (const Json& event : testing_support::TakenGameAnalyticsEvents(request))
            taken.push_back(event["category"].get<std::string>() + " " + event.value("event_id", ""));
    EXPECT_EQ(taken, (std::vector<std::string>{"user ", "design a", "design b", "design c", "design d", "design e",
                                                "design f"}));
    auto settled = Settled();
    ASSERT_EQ(settled.size(), 8u);
    for (size_t i = 0; i < settled.size(); ++i)
        EXPECT_EQ(settled[i].outcome, i == 3 ? Outcome::Rejected : Outcome::Delivered) << i;
    EXPECT_NE(settled[3].reason.find("too large (HTTP 413)"), std::string::npos) << settled[3].reason;

    // When a later part is not taken, the parts before it are settled and the rest waits, sent
    // again exactly as it went the first time.
    failSecondHalf = true;
    // Four events are too many again and go as two pairs. The first pair is taken, which brings
    // the settled calls from 8 to 10, and the second gets 503 and stays queued as 2.
    for (const char* id : {"g", "h", "i", "j"}) client->NewDesignEvent(id);
    client->Flush();
    Answer(*client);
    EXPECT_EQ(client->Failures(), 1);
    EXPECT_EQ(client->Queue().Count(), 2u);
    EXPECT_EQ(Settled().size(), 10u);
    // The last request is the pair that got 503. The retry must send this very text, without
    // joining or splitting it anew.
    const std::string refusedPart = collector.Requests().back().text;
    failSecondHalf = false;
    now = client->RetryAt();
    client->Update();
    Answer(*client);
    EXPECT_EQ(client->Queue().Count(), 0u);
    EXPECT_EQ(collector.Requests().back().text, refusedPart);
    // The eight calls of the first part and the four of the second, in order, with the huge event
    // still the single rejected one.
    std::vector<Outcome> outcomes(12, Outcome::Delivered);
    outcomes[3] = Outcome::Rejected;
    EXPECT_EQ(History(), outcomes);
}

TEST_F(DeliveryTest, RefusedKeyOrCollectionOffKeepsAll) {
    // Each row names a route and the answer it gives. The last one succeeds as HTTP but reports
    // collection as switched off, and it must halt delivery just as a refused key does.
    const std::vector<std::pair<const char*, CollectorAnswer>> refusals{
        {"/events", {401, "", false, 0.0, {}}},
        {"/init", {401, "", false, 0.0, {}}},
        {"/init", {200, R"({"enabled":false,"server_ts":1})", false, 0.0, {}}}};
    for (const auto& [route, refusal] : refusals) {
        SCOPED_TRACE(std::string(route) + " " + refusal.body);
        StartAfresh();
        // The two values are copied into the lambda under their own names, because names from a
        // structured binding could not be captured directly before C++20.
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
        // The number of requests before the halt depends on the row: a refusal of /events comes
        // after a successful /init. The test therefore notes it here and checks that it stays the
        // same.
        const size_t asked = collector.Requests().size() - before;
        // Nothing more goes in this run, and nothing is lost.
        client->NewDesignEvent("a");
        client->Flush();
        // A halt is not a long wait: 1000 s later there is still no request. The call recorded
        // after the halt joins Initialize in the queue, which makes two.
        now += 1000.0;
        client->Update();
        EXPECT_FALSE(client->Sending());
        EXPECT_EQ(collector.Requests().size() - before, asked);
        EXPECT_EQ(client->Queue().Count(), 2u);
        ASSERT_EQ(warnings.size(), 1u) << log;
        EXPECT_NE(warnings[0].find("calls stay queued"), std::string::npos) << warnings[0];
        // The warning about the refused key must not print the key itself, and neither must any
        // other line of the log.
        EXPECT_EQ(log.find(kGameKey), std::string::npos) << log;
        EXPECT_EQ(log.find(kSecretKey), std::string::npos) << log;
    }
}

TEST_F(DeliveryTest, KillMidDeliveryKeepsTheBatchQueued) {
    collector.SetHandler([](const CollectedRequest& request) {
        CollectorAnswer answer = testing_support::LoopbackCollector::DefaultAnswer(request);
        if (EndsWith(request.path, "/events")) answer.hold = 30.0;
        return answer;
    });
    {
        auto client = GameAnalytics(30.0);
        client->Initialize();
        client->NewDesignEvent("a");
        // Handing the batch over does not wait for the service.
        client->Flush();
        EXPECT_TRUE(client->Sending());
        EXPECT_EQ(client->Queue().Count(), 2u);
        // The second request is the one with the events, after /init. Waiting for it makes sure
        // the client goes away while the batch is really out.
        ASSERT_TRUE(collector.WaitFor(2, 10.0));
        // The client goes while the service still holds its answer: the worker stops at once.
    }
    std::string error;
    // Both calls are still in the file although they had been sent, because no answer had settled
    // them.
    EXPECT_EQ(SqliteEventQueue::ReadFile(Store("GameAnalytics"), error).size(), 2u) << error;
    // An empty handler puts the collector back to its default answers.
    collector.SetHandler({});
    auto client = GameAnalytics();
    // This client is not initialized, so the batch it flushes holds nothing but the two calls left
    // by the first one.
    client->Flush();
    Answer(*client);
    EXPECT_EQ(client->Queue().Count(), 0u);
    // The batch sent again carries the same session number: the counters follow the queue.
    auto events = Events();
    // One request from each client. Equal texts mean that session number and event times come from
    // what was stored, not from the second client's start.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text, events[1].text);
}

TEST_F(DeliveryTest, FacebookOneActivationPerStartWithTheDevicesIds) {
    // A device that gives an advertising id, and one whose user opted out.
    for (const runtime::AdvertisingId& advertising :
         {runtime::AdvertisingId{"38400000-8cf0-11bd-b23e-10b96e40000d", false}, runtime::AdvertisingId{"", true}}) {
        SCOPED_TRACE(advertising.id);
        StartAfresh();
        const size_t before = collector.Requests().size();
        auto client = Facebook([advertising] { return advertising; });
        // Of these calls ActivateApp alone leads to an event: the app event repeats the same
        // activation under its event name, and the collection switch is a setting, not an event.
        client->Init([&] {
            client->ActivateApp();
            client->LogAppEvent("fb_mobile_activate_app", std::nullopt, nullptr);
            client->SetAdvertiserIDCollectionEnabled(true);
        });
        client->Flush();
        Answer(*client);
        auto requests = collector.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        const CollectedRequest& request = requests.back();
        EXPECT_EQ(request.path, "/v23.0/1234567890/activities");
        EXPECT_EQ(testing_support::CheckFacebookRequest(request, "1234567890", "fbclienttoken0"), "");
        std::map<std::string, std::string> form = testing_support::ParseForm(request.body);
        // Searching backwards from position 0 can match just at the start, so this tests for the
        // prefix.
        EXPECT_EQ(form["anon_id"].rfind("XZ", 0), 0u);
        // The count has to come before the lookup by [], which would add an empty entry for a
        // missing key. For the user who opted out the field is absent, and the lookup then gives
        // the empty text that equals the empty id.
        EXPECT_EQ(form.count("advertiser_id"), advertising.limited ? 0u : 1u);
        EXPECT_EQ(form["advertiser_id"], advertising.id);
        EXPECT_EQ(form["advertiser_tracking_enabled"], advertising.limited ? "0" : "1");
        Json extinfo = Json::parse(form["extinfo"]);
        EXPECT_EQ(extinfo[4], runtime::DeviceInfo::Current().osVersion);
        EXPECT_EQ(extinfo[5], runtime::DeviceInfo::Current().model);
        // The adapter's activation and its app event are one activation.
        Json events = Json::parse(form["custom_events"]);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["_eventName"], "fb_mobile_activate_app");
        // Four records for Init and the three calls in its callback, in that order, with one
        // delivered. These skips are expected on every start, so they raise no warning.
        EXPECT_EQ(History("Facebook"), (std::vector<Outcome>{Outcome::Skipped, Outcome::Delivered, Outcome::Skipped,
                                                             Outcome::Skipped}));
        EXPECT_TRUE(warnings.empty()) << log;
    }
}

TEST_F(DeliveryTest, FacebookRefusedCallsSettledOnlyCredentialsHalt) {
    struct Case {
        const char* name;
        CollectorAnswer answer;
        // What matters is whether this is Rejected. In the rows that halt or retry, Delivered
        // stands for calls that were not refused; there the test checks that both are still
        // queued.
        Outcome outcome;
        bool halts;
        bool retries;
        const char* reason;
    };
    // Every error comes with HTTP 400 and the same type, so the client can tell the cases apart by
    // the code alone: here 190 and 102 halt, 4 leads to a retry, and 100 and 2500 reject the
    // calls.
    auto error = [](int code, const char* message) {
        return CollectorAnswer{
            400,
            Json{{"error", {{"message", message}, {"type", "OAuthException"}, {"code", code}, {"fbtrace_id", "x"}}}}.dump(),
            false, 0.0, {}};
    };
    const std::vector<Case> cases{
        {"invalid parameter", error(100, "(#100) Invalid parameter"), Outcome::Rejected, false, false,
         "the service refused the calls: (#100) Invalid parameter"},
        {"unknown field", error(2500, "Unknown path components"), Outcome::Rejected, false, false,
         "the service refused the calls: (#2500) Unknown path components"},
        {"token refused", error(190, "Invalid OAuth access token"), Outcome::Delivered, true, false, ""},
        {"session refused", error(102, "Session key invalid"), Outcome::Delivered, true, false, ""},
        {"throttled", error(4, "Application request limit reached"), Outcome::Delivered, false, true, ""}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StartAfresh();
        bool refuse = true;
        collector.SetHandler([&](const CollectedRequest& request) {
            return refuse ? test.answer : testing_support::LoopbackCollector::DefaultAnswer(request);
        });
        auto client = Facebook([] { return runtime::AdvertisingId{}; });
        client->ActivateApp();
        client->LogAppEvent("level_done", 2.f, nullptr);
        client->Flush();
        Answer(*client);
        EXPECT_EQ(client->Halted(), test.halts);
        EXPECT_EQ(client->Failures(), test.retries ? 1 : 0);
        if (test.outcome == Outcome::Rejected) {
            auto settled = Settled("Facebook");
            ASSERT_EQ(settled.size(), 2u);
            for (const auto& call : settled) {
                EXPECT_EQ(call.outcome, Outcome::Rejected);
                EXPECT_EQ(call.reason, test.reason);
            }
            EXPECT_EQ(client->Queue().Count(), 0u);
        } else {
            EXPECT_EQ(client->Queue().Count(), 2u) << "nothing lost";
        }
        EXPECT_EQ(log.find("fbclienttoken0"), std::string::npos) << log;
        // Delivery goes on after a refused call, and after a wait when throttled.
        refuse = false;
        client->ActivateApp();
        // When throttled, the flush would be held back until this time, so the clock has to move
        // there first.
        now = client->RetryAt();
        client->Flush();
        // A halted client sends nothing, so there is no answer to wait for, although the collector
        // would now accept. The new call joins the two before it, which makes three; in the other
        // rows the queue empties.
        if (!test.halts) Answer(*client);
        EXPECT_EQ(client->Queue().Count(), test.halts ? 3u : 0u);
    }
}

TEST_F(DeliveryTest, TenjinOpensAndPurchasesWithOneInstallationId) {
    // A made-up phone is needed because the client skips its calls on systems other than Android
    // and iOS, as the desktop at the end of this test shows.
    runtime::DeviceInfo phone;
    phone.osName = "android";
    phone.osVersion = "14";
    phone.model = "Pixel 8";
    phone.manufacturer = "Google";
    phone.build = "1.0";
    phone.package = "com.ropeguard.game";
    // Clients made here share one store and one delivery file, also across devices. The
    // installation id must therefore survive from one client to the next.
    auto makeClient = [&](const runtime::DeviceInfo& device, runtime::AdvertisingId advertising) {
        auto client = std::make_unique<apps::clients::TenjinClient>(
            std::make_shared<SqliteEventQueue>(Store("Tenjin"), apps::clients::TenjinClient::Limits()));
        apps::clients::TenjinEndpoint endpoint{collector.Url(), "TENJINKEY", 5.0,
                                               (temp.Path() / "Tenjin.delivery.json").string(), device,
                                               [advertising] { return advertising; }};
        client->SetTransport(std::make_shared<apps::clients::HttpTransport>(
            std::make_shared<apps::clients::TenjinProtocol>(endpoint)));
        client->SetClock([this] { return now; });
        return client;
    };
    std::vector<std::string> installations;
    for (const runtime::AdvertisingId& advertising :
         {runtime::AdvertisingId{"38400000-8cf0-11bd-b23e-10b96e40000d", false}, runtime::AdvertisingId{"", true}}) {
        const size_t before = collector.Requests().size();
        auto client = makeClient(phone, advertising);
        client->SetAppStoreType(apps::clients::AppStoreType::googleplay);
        client->Connect();
        client->Transaction("coins_100", "USD", 1, 0.99, std::nullopt, "Null", "Null");
        Answer(*client);
        auto requests = collector.Requests();
        // Each call travels in a request of its own, in the order recorded, without a flush.
        // Answer pumps until both are through.
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_EQ(requests[before].path, "/v0/event");
        EXPECT_EQ(requests[before + 1].path, "/v0/purchase");
        for (size_t i = before; i < requests.size(); ++i)
            EXPECT_EQ(testing_support::CheckTenjinRequest(requests[i], "TENJINKEY"), "") << requests[i].body;
        auto purchase = testing_support::ParseForm(requests[before + 1].body);
        EXPECT_EQ(purchase["price"], "0.99");
        EXPECT_EQ(purchase.count("receipt"), 0u) << "the short record's Null is no receipt";
        // A missing field reads as an empty text, which equals the empty id of the user who opted
        // out.
        EXPECT_EQ(purchase["advertising_id"], advertising.id);
        EXPECT_EQ(purchase["limit_ad_tracking"], advertising.limited ? "1" : "0");
        installations.push_back(purchase["analytics_installation_id"]);
        EXPECT_EQ(client->Queue().Count(), 0u);
    }
    // The store folder wasn't emptied between the two rounds, and the id stayed the same though
    // the advertising id changed, so it doesn't depend on that.
    EXPECT_EQ(installations[0], installations[1]) << "generated once and kept";

    // A call the service refuses is settled with its reason and the next goes on; a server fault
    // keeps that call and the ones after it; a refused key halts; a system Tenjin does not
    // attribute skips the calls.
    auto removeStore = [&] {
        // SQLite keeps recent writes in the -wal file and its index in -shm. They have to go
        // together with the database, or remains of the old one could meet the new one. No client
        // may have the store open at this point.
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(Store("Tenjin") + end);
    };
    removeStore();
    int served = 0;
    collector.SetHandler([&](const CollectedRequest& request) {
        // Counts requests: the first is refused, the second taken, the third meets a server fault.
        // Of the four calls two are settled and two stay queued; the fourth is not tried, since
        // the call before it still waits.
        ++served;
        if (served == 1) return CollectorAnswer{400, R"({"error":"unknown bundle"})", false, 0.0, {}};
        if (served == 3) return CollectorAnswer{503, "", false, 0.0, {}};
        return testing_support::LoopbackCollector::DefaultAnswer(request);
    });
    auto client = makeClient(phone, {});
    client->Connect();
    client->Connect();
    client->Connect();
    client->Connect();
    Answer(*client);
    auto settled = Settled("Tenjin");
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_EQ(settled[0].outcome, Outcome::Rejected);
    EXPECT_NE(settled[0].reason.find("unknown bundle"), std::string::npos) << settled[0].reason;
    EXPECT_EQ(settled[1].outcome, Outcome::Delivered);
    EXPECT_EQ(client->Queue().Count(), 2u);
    // A refused key halts, and the two stay queued.
    collector.SetHandler([](const CollectedRequest&) { return CollectorAnswer{401, "", false, 0.0, {}}; });
    // The server fault set a wait, so the clock moves to its end and one Update brings the request
    // that gets the 401.
    now = client->RetryAt();
    client->Update();
    Answer(*client);
    EXPECT_TRUE(client->Halted());
    EXPECT_EQ(client->Queue().Count(), 2u);
    EXPECT_EQ(log.find("TENJINKEY"), std::string::npos) << log;
    // Closes the store before its files are deleted; the next client then starts with an empty
    // one.
    client.reset();
    removeStore();
    runtime::DeviceInfo desktop = phone;
    desktop.osName = "linux";
    client = makeClient(desktop, {});
    const size_t asked = collector.Requests().size();
    client->Connect();
    // Returns after its first Update if nothing is out. That one update is enough to settle the
    // call as skipped, without a request to the collector.
    Answer(*client);
    EXPECT_EQ(collector.Requests().size(), asked);
    ASSERT_EQ(Settled("Tenjin").size(), 1u);
    EXPECT_EQ(Settled("Tenjin")[0].outcome, Outcome::Skipped);
    EXPECT_NE(Settled("Tenjin")[0].reason.find("Android and iOS apps only"), std::string::npos);
}

TEST_F(DeliveryTest, OnlyRealKeysAndSafeAddressesDeliver) {
    testing_support::TestEngine engine;
    // The service clients are reached through static functions and outlive a single test, so the
    // test drops what may be left before it sets its own delivery.
    apps::clients::ServiceClients::Reset();
    apps::clients::AnalyticsDelivery delivery;
    EXPECT_FALSE(delivery.enabled) << "delivery is off unless the settings turn it on";
    delivery.enabled = true;
    delivery.gameAnalyticsUrl = "http://example.com";
    delivery.gameAnalyticsGameKey = kGameKey;
    delivery.gameAnalyticsSecretKey = kSecretKey;
    // The address would do here, but the Facebook keys are left at their defaults, so the keys
    // alone keep this client from delivering.
    delivery.facebookUrl = collector.Url();
    apps::clients::ServiceClients::SetDelivery(delivery);
    EXPECT_FALSE(apps::clients::ServiceClients::GameAnalytics().Delivers())
        << "keys never go over plain http to another host";
    EXPECT_FALSE(apps::clients::ServiceClients::Facebook().Delivers()) << "placeholder keys keep queueing";
    EXPECT_FALSE(apps::clients::ServiceClients::AppMetrica().Delivers());
    EXPECT_FALSE(apps::clients::TenjinClient::GetInstance("RGTENJIN0PLACEHOLDER0KEY00000000").Delivers())
        << "the shipped Tenjin key is a placeholder";
    EXPECT_EQ(warnings.size(), 2u) << log;
    EXPECT_EQ(log.find(kSecretKey), std::string::npos) << log;

    apps::clients::ServiceClients::Reset();
    // The collector is also reached over plain http, but on this machine, and that is accepted.
    // With the same keys as before, the address alone makes the difference.
    delivery.gameAnalyticsUrl = collector.Url();
    delivery.tenjinUrl = collector.Url();
    apps::clients::ServiceClients::SetDelivery(delivery);
    EXPECT_TRUE(apps::clients::ServiceClients::GameAnalytics().Delivers());
    EXPECT_FALSE(apps::clients::ServiceClients::Tenjin().Delivers()) << "not before it has its key";
    // Tenjin gets its key through GetInstance and not from the delivery settings, so it starts to
    // deliver just at this call.
    EXPECT_TRUE(apps::clients::TenjinClient::GetInstance("TENJINKEY").Delivers());
    apps::clients::ServiceClients::Reset();
    // Puts back the default settings, in which delivery is off, so that later tests in the same
    // process don't send to this collector after it is gone.
    apps::clients::ServiceClients::SetDelivery(apps::clients::AnalyticsDelivery{});
    // Turning delivery on doesn't contact a service by itself; a request needs a recorded call.
    EXPECT_TRUE(collector.Requests().empty());
}

}  // namespace
}  // namespace clients_test
