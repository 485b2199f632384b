/*
 * Checks how the analytics adapters turn events into the calls queued for their services. Tests
 * register three sinks with the events hub, raise an event there and compare each service's whole
 * queue with the expected text, so an extra, absent or reordered call fails. Others use an adapter
 * directly to look at its start-up, its name parsing or its pausing. The queues keep growing until
 * ClearCalls, so a test clears them between cases. The expected strings depend on the order of the
 * JSON keys.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "apps/analytics/AppMetricaEvents.h"
#include "apps/analytics/FacebookApp.h"
#include "apps/analytics/GameAnalyticsEvents.h"
#include "apps/analytics/TenjinManager.h"
#include "apps/exceptions/ArgumentException.h"
#include "apps/exceptions/FormatException.h"
#include "apps/exceptions/NullReferenceException.h"
#include "tests/apps/AppsFixture.h"

namespace apps_test {
namespace {

using apps::AdType;
using apps::EventADSName;
using apps::EventADSResult;
using apps::EventsLogger;
using CallList = std::vector<std::string>;

// AppMetrica queues this after level, error and ad events, but not after custom, session or
// purchase events.
const char* kFlush = "send_events_buffer {}";
// The eight level fields shared by the three level events, from the arguments 7, "L7", 1, "easy",
// 0, false, "normal", "classic"; the false becomes 0. The outer braces are left out so that an
// event can append fields of its own.
const char* kLevel7 =
    R"("level_number":7,"level_name":"L7","level_count":1,"level_diff":"easy","level_loop":0,"level_random":0,)"
    R"("level_type":"normal","game_mode":"classic")";

// The parameters are pasted in as they are, so they must already be a JSON value.
std::string Report(const std::string& name, const std::string& parameters) {
    return "report_event {\"name\":\"" + name + "\",\"parameters\":" + parameters + "}";
}
// Covers design events with an id alone; those with fields or a value are spelled out where they
// are expected.
std::string Design(const std::string& id) {
    return "design_event {\"event_id\":\"" + id + "\"}";
}
std::string Progression(const std::string& status, const std::string& level) {
    return "progression_event {\"status\":\"" + status + "\",\"progression01\":\"" + level + "\"}";
}
// The action follows from the result of the ad event, the type from its ad type; the sdk name is
// the same in each case here.
std::string GaAd(const std::string& action, const std::string& type, const std::string& placement) {
    return "ad_event {\"action\":\"" + action + "\",\"ad_type\":\"" + type +
           "\",\"sdk_name\":\"standard\",\"placement\":\"" + placement + "\"}";
}

class AdaptersTest : public AppsFixture {
protected:
    // The three sinks in the bootstrap's order, with their start-up calls forgotten.
    void RegisterSinks(const apps::AppMetricaInfo& info = {}) {
        // The order of registration matters to the tests: AppMetrica comes last but hears an event
        // first, so an error it throws keeps the event from the other two.
        tenjin = std::make_shared<apps::TenjinManager>("SECRETTENJINKEY0000000000000000X");
        EventsLogger::AddEvent(tenjin);
        EventsLogger::AddEvent(std::make_shared<apps::GameAnalyticsEvents>());
        metrica = std::make_shared<apps::AppMetricaEvents>(info);
        EventsLogger::AddEvent(metrica);
        ClearCalls();
    }

    // Kept because the pause test calls these two adapters directly rather than through the hub.
    std::shared_ptr<apps::TenjinManager> tenjin;
    std::shared_ptr<apps::AppMetricaEvents> metrica;
};

TEST_F(AdaptersTest, HubEventsBecomeEachServicesCalls) {
    RegisterSinks();
    // Built outside the table and captured by its row. The last four arguments become time,
    // reason, progress and continue.
    auto failed = std::make_shared<apps::ProgressFailedInfo>(7, "L7", 1, "easy", 0, false, "normal",
                                                             "classic", "00:10", "killed", 0, 0);
    // An event with the calls each service should queue for it; an empty list means that the
    // service ignores the event.
    struct Row {
        const char* label;
        std::function<void()> event;
        CallList gameAnalytics;
        CallList appMetrica;
        CallList tenjin;
    };
    // GameAnalytics and AppMetrica differ in detail. A failed level gives GameAnalytics a second
    // call that carries the reason. A severity of 9, which has no name, becomes "Undefined" for
    // GameAnalytics and the text "9" for AppMetrica. Tenjin reacts to purchases alone, and the
    // short form fills its receipt and signature with the text "Null".
    const std::vector<Row> rows{
        {"plain custom event",
         [] { EventsLogger::CustomEvent("x"); },
         {Design("x")},
         {R"(report_event {"name":"x"})"},
         {}},
        {"custom event with a map",
         [] {
             // The map goes to GameAnalytics as fields and to AppMetrica as parameters, and the
             // 64-bit integer stays a bare number in both.
             EventsLogger::CustomEvent(
                 "shop", std::make_shared<apps::EventDictionary>(apps::EventDictionary{{"a", int64_t{1}}}));
         },
         {R"(design_event {"event_id":"shop","fields":{"a":1},"merge_fields":false})"},
         {Report("shop", R"({"a":1})")},
         {}},
        {"session",
         [] { EventsLogger::SessionEvent("Tutorial", apps::SessionStatue::Started); },
         {Design("Tutorial:Started")},
         {Report("Session", R"({"name":"Tutorial","state":"Started"})")},
         {}},
        {"level start",
         [] {
             // GameAnalytics builds "Level_7" from the number 7, not from the name "L7";
             // AppMetrica gets all eight values.
             EventsLogger::ProgressStartEvent(std::make_shared<apps::ProgressStartInfo>(
                 7, "L7", 1, "easy", 0, false, "normal", "classic"));
         },
         {Progression("Start", "Level_7")},
         {Report("level_start", std::string("{") + kLevel7 + "}"), kFlush},
         {}},
        {"level failed",
         [&] { EventsLogger::ProgressFailedEvent(failed); },
         {Progression("Fail", "Level_7"), Design("LevelDesign:ReasonFail:Level_killed")},
         {Report("level_failed",
                 std::string("{") + kLevel7 +
                     R"(,"time":"00:10","reason":"killed","result":"lose","progress":0,"continue":0})"),
          kFlush},
         {}},
        {"level completed",
         [] {
             // The last three arguments become time, progress and continue. The "win" in the
             // expected call is not passed in: the adapter adds it, as it adds "lose" to a failed
             // level.
             EventsLogger::ProgressCompletedEvent(std::make_shared<apps::ProgressCompletedInfo>(
                 7, "L7", 1, "easy", 0, false, "normal", "classic", "00:10", 100, 2));
         },
         {Progression("Complete", "Level_7")},
         {Report("level_finish", std::string("{") + kLevel7 +
                                     R"(,"time":"00:10","result":"win","progress":100,"continue":2})"),
          kFlush},
         {}},
        {"error",
         [] { EventsLogger::ErrorEvent(apps::ErrorSeverity::Critical, "boom"); },
         {R"(error_event {"severity":"Critical","message":"boom"})"},
         {Report("error_events", R"({"error_severity":"Critical","message":"boom"})"), kFlush},
         {}},
        {"error without a severity name",
         [] { EventsLogger::ErrorEvent(static_cast<apps::ErrorSeverity>(9), "boom"); },
         {R"(error_event {"severity":"Undefined","message":"boom"})"},
         {Report("error_events", R"({"error_severity":"9","message":"boom"})"), kFlush},
         {}},
        {"purchase, short form",
         [] { EventsLogger::IAPEvent(apps::InAppInfo("coins", "USD", 0.99, "consumable")); },
         {R"(design_event {"event_id":"IAPEvent","fields":{"inappID":"coins","currency":"USD","price":0.99,"inapp_type":"consumable"},"merge_fields":false})"},
         {Report("payment_succeed",
                 R"({"inapp_id":"coins","currency":"USD","price":0.99,"inapp_type":"consumable"})")},
         {R"(transaction {"product_id":"coins","currency_code":"USD","quantity":1,"unit_price":0.99,"transaction_id":null,"receipt":"Null","signature":"Null"})"}},
        {"purchase, full form (quantity is not read)",
         [] {
             // The third argument is the quantity. Although it says "5", the expected transaction
             // has quantity 1 and the unit price 2.5 unchanged.
             EventsLogger::IAPEvent(apps::InAppInfo("gems", "EUR", "5", 2.5, "consumable", "rcpt", "sig"));
         },
         {R"(design_event {"event_id":"IAPEvent","fields":{"inappID":"gems","currency":"EUR","price":2.5,"inapp_type":"consumable"},"merge_fields":false})"},
         {Report("payment_succeed",
                 R"({"inapp_id":"gems","currency":"EUR","price":2.5,"inapp_type":"consumable"})")},
         {R"(transaction {"product_id":"gems","currency_code":"EUR","quantity":1,"unit_price":2.5,"transaction_id":null,"receipt":"rcpt","signature":"sig"})"}},
    };
    for (const auto& row : rows) {
        row.event();
        EXPECT_EQ(Queued("GameAnalytics"), row.gameAnalytics) << row.label;
        EXPECT_EQ(Queued("AppMetrica"), row.appMetrica) << row.label;
        EXPECT_EQ(Queued("Tenjin"), row.tenjin) << row.label;
        // Empties the queues so that the next row's comparison holds its own calls alone.
        ClearCalls();
    }
}

TEST_F(AdaptersTest, AdEventsByResultAndType) {
    RegisterSinks();
    // One ad event and what GameAnalytics should queue; the other two services follow one rule for
    // the whole table, so the loop checks them.
    struct Row {
        EventADSName name;
        AdType type;
        EventADSResult result;
        CallList gameAnalytics;
    };
    // The result decides the GameAnalytics action: video_ads_started gives Show, Clicked or
    // FailedShow for start, clicked or fail. Start and watched add a design event with the
    // placement, while success and cancel queue nothing. The ad type 3 has no name there and
    // becomes "Undefined".
    const std::vector<Row> rows{
        {EventADSName::video_ads_available,
         AdType::interstitial,
         EventADSResult::not_available,
         {GaAd("Request", "Interstitial", "shop")}},
        {EventADSName::video_ads_started,
         AdType::rewarded,
         EventADSResult::start,
         {GaAd("Show", "RewardedVideo", "shop"), Design("ADS:shop:Started")}},
        {EventADSName::video_ads_started,
         AdType::rewarded,
         EventADSResult::clicked,
         {GaAd("Clicked", "RewardedVideo", "shop")}},
        {EventADSName::video_ads_started,
         static_cast<AdType>(3),
         EventADSResult::fail,
         {GaAd("FailedShow", "Undefined", "shop")}},
        {EventADSName::video_ads_watch,
         AdType::rewarded,
         EventADSResult::watched,
         {GaAd("RewardReceived", "RewardedVideo", "shop"), Design("ADS:shop:Watched")}},
        {EventADSName::video_ads_watch, AdType::rewarded, EventADSResult::success, {}},
        {EventADSName::video_ads_watch, AdType::rewarded, EventADSResult::cancel, {}},
    };
    for (const auto& row : rows) {
        EventsLogger::AdEvent(row.name, row.type, "shop", row.result);
        // Serves as the failure label and also as the result text expected in AppMetrica's call.
        const std::string label = apps::NameOf(row.result);
        EXPECT_EQ(Queued("GameAnalytics"), row.gameAnalytics) << label;
        // AppMetrica gets every ad event, with the result as an enumeration value and the connection.
        EXPECT_EQ(Queued("AppMetrica"),
                  (CallList{Report(apps::NameOf(row.name), "{\"ad_type\":\"" + apps::NameOf(row.type) +
                                                               "\",\"placement\":\"shop\",\"result\":\"" +
                                                               label + "\",\"connection\":0}"),
                            kFlush}))
            << label;
        EXPECT_TRUE(Queued("Tenjin").empty());
        ClearCalls();
    }
    // The fixture starts without a connection, which gave the 0 in the table; a local network must
    // give 1.
    runtime::Application::SetInternetReachability(runtime::NetworkReachability::ViaLocalAreaNetwork);
    EventsLogger::AdEvent(EventADSName::video_ads_watch, AdType::rewarded, "shop", EventADSResult::watched);
    // Index 0 is the report, with the flush behind it. The at call throws if nothing was queued,
    // instead of reading past the end.
    EXPECT_NE(Queued("AppMetrica").at(0).find("\"connection\":1"), std::string::npos);
}

TEST_F(AdaptersTest, AppMetricaCustomEventNames) {
    RegisterSinks();
    // A refused name with the exact message and a test for the exception's class, needed because
    // the loop catches everything as std::exception.
    struct Bad {
        apps::Text name;
        std::string message;
        std::function<bool(const std::exception&)> isType;
    };
    // Absent and empty names are told apart by exception class and message, while a colon at the
    // front and one at the end share both.
    const std::vector<Bad> bad{
        {std::nullopt, "The string eventName has a null value!...",
         [](const std::exception& e) {
             return dynamic_cast<const apps::NullReferenceException*>(&e) != nullptr;
         }},
        {"", "The string eventName has a an empty value!...",
         [](const std::exception& e) { return dynamic_cast<const apps::ArgumentException*>(&e) != nullptr; }},
        {":x", "Ivalide format the ':' should be not the first or last on the eventName!...",
         [](const std::exception& e) { return dynamic_cast<const apps::FormatException*>(&e) != nullptr; }},
        {"x:", "Ivalide format the ':' should be not the first or last on the eventName!...",
         [](const std::exception& e) { return dynamic_cast<const apps::FormatException*>(&e) != nullptr; }},
    };
    for (const auto& b : bad) {
        try {
            // Goes through the hub rather than the adapter, so that the checks below can show what
            // an error does to the other sinks.
            EventsLogger::CustomEvent(b.name);
            ADD_FAILURE() << "no error for " << b.name.value_or("<null>");
        } catch (const std::exception& error) {
            EXPECT_TRUE(b.isType(error)) << b.name.value_or("<null>");
            // The expected message is a std::string, so this compares the text and not two
            // pointers.
            EXPECT_EQ(error.what(), b.message);
        }
        // The error ended the dispatch at AppMetrica: the sinks registered before it got nothing.
        EXPECT_TRUE(Queued("GameAnalytics").empty());
        // The name is checked before anything is queued, so not even part of the event is left
        // behind.
        EXPECT_TRUE(Queued("AppMetrica").empty());
    }

    // The part before the first colon is the event name and the rest become nested keys. "x:a:b"
    // gives event x with b inside a, and the innermost value is the text "null". Two colons in a
    // row keep an empty key between them. The JSON travels as a string inside the call, hence the
    // escaped quotes.
    const std::vector<std::pair<std::string, std::string>> good{
        {"x:a:b", R"(report_event {"name":"x","json":"{\"a\":{\"b\":\"null\"}}"})"},
        {"x:a", R"(report_event {"name":"x","json":"{\"a\":\"null\"}"})"},
        {"x:a::b", R"(report_event {"name":"x","json":"{\"a\":{\"\":{\"b\":\"null\"}}}"})"},
    };
    for (const auto& [name, call] : good) {
        // Called on the adapter itself, so the other sinks take no part.
        metrica->CustomEvent(name);
        EXPECT_EQ(Queued("AppMetrica"), CallList{call}) << name;
        ClearCalls();
    }
}

TEST_F(AdaptersTest, AppMetricaEscapesQuotesAndBackslashes) {
    // A quote, a backslash and a closing brace as keys: the first two must be escaped, and the
    // brace must stay inside its key without ending the object.
    std::string text = apps::AppMetricaEvents::NestedParameterText({"a\"b", "c\\d", "}"});
    EXPECT_EQ(text, R"({"a\"b":{"c\\d":{"}":"null"}}})");
    // Parsing the text back proves that the keys survive unchanged and nested in the given order,
    // beyond the mere look of the string.
    auto parsed = nlohmann::json::parse(text);
    EXPECT_EQ(parsed["a\"b"]["c\\d"]["}"], "null");
    // Bytes that are not UTF-8 cannot make the text invalid either.
    EXPECT_NO_THROW(nlohmann::json::parse(apps::AppMetricaEvents::NestedParameterText({"\xff"})));
}

TEST_F(AdaptersTest, AppMetricaRefusesAnAbsentErrorMessage) {
    RegisterSinks();
    // The hub passes the absent message on and AppMetrica throws. It hears the event before
    // GameAnalytics does, so that queue stays empty.
    EXPECT_THROW(EventsLogger::ErrorEvent(apps::ErrorSeverity::Error, std::nullopt),
                 apps::NullReferenceException);
    EXPECT_TRUE(Queued("GameAnalytics").empty());
}

TEST_F(AdaptersTest, StartUpCallsOfEachService) {
    apps::AppMetricaInfo info;
    // The expected activation call says just that a key is set; the key's text does not appear in
    // the queue.
    info.ApiKey = "SECRETMETRICAKEY";
    int tracked = 0;
    // Has to be added before the first Tenjin adapter is made, because the adapter's constructor
    // runs the callbacks.
    apps::TenjinManager::CompletionTracking().push_back([&](apps::TrackingState state) {
        EXPECT_EQ(state, apps::TrackingState::Authorized);
        ++tracked;
    });
    RegisterSinks(info);
    // RegisterSinks clears its own start-up calls, so the queue compared below holds those of this
    // second adapter. The callback has run for both, hence the count of 2.
    apps::TenjinManager again("K");
    EXPECT_EQ(apps::TenjinManager::trackingState(), apps::TrackingState::Authorized);
    EXPECT_EQ(tracked, 2);
    EXPECT_EQ(Queued("Tenjin"),
              (CallList{R"(set_app_store_type {"store":"googleplay"})", R"(connect {"api_key_set":true})"}));
    EXPECT_TRUE(apps::TenjinManager::RequireATT());
    ClearCalls();

    apps::GameAnalyticsEvents gameAnalytics;
    // The direct purchase call sends an id and a value instead of fields. 2.5 is exact in binary,
    // so the float prints without stray digits.
    gameAnalytics.IAPEvent("gems", 2.5f);
    EXPECT_EQ(Queued("GameAnalytics"),
              (CallList{"initialize {}", R"(design_event {"event_id":"IAP:gems","value":2.5})"}));

    // The test sets nothing but the key, so the other settings in the expected call are those used
    // when nobody chooses them. The session is resumed right after the activation.
    apps::AppMetricaEvents appMetrica(info);
    EXPECT_EQ(
        Queued("AppMetrica"),
        (CallList{
            R"(activate {"api_key_set":true,"session_timeout":50,"logs":true,"handle_first_activation_as_update":false,"statistics_sending":true,"location_tracking":false})",
            "resume_session {}"}));

    apps::FacebookApp::InitFacebookApp();
    // The adapter's app event right after the activation is marked as that same activation.
    const CallList activation{
        "activate_app {}",
        R"(log_app_event {"name":"fb_mobile_activate_app","value_to_sum":null,"parameters":null,"activation_of_start":true})",
        R"(set_advertiser_id_collection {"enabled":true})"};
    // The first initialisation puts one "init" in front of the activation calls.
    CallList first{"init {}"};
    first.insert(first.end(), activation.begin(), activation.end());
    EXPECT_EQ(Queued("Facebook"), first);
    ClearCalls();
    // A second call repeats the activation but not "init", which belongs to the first call.
    apps::FacebookApp::InitFacebookApp();
    EXPECT_EQ(Queued("Facebook"), activation);
}

TEST_F(AdaptersTest, LogExceptionsReachAppMetricaAsErrors) {
    // Left at its defaults, under which exceptions are reported.
    apps::AppMetricaInfo reporting;
    auto withReports = std::make_shared<apps::AppMetricaEvents>(reporting);
    // Removes the adapter's start-up calls, so what follows comes from the log.
    ClearCalls();
    // The adapter listens to the log, but neither an info line nor an error line may become a
    // report; the exception alone does, with its text and stack trace.
    runtime::Log::Info("just a line");
    runtime::Log::Error("an error line");
    runtime::Log::Exception("boom", "at Update of 'Runner'");
    EXPECT_EQ(Queued("AppMetrica"),
              CallList{R"(report_error {"condition":"boom","stack_trace":"at Update of 'Runner'"})"});
    // The first adapter must be gone before the second half, or it could report the exception
    // meant for the quiet one.
    withReports.reset();
    ClearCalls();

    apps::AppMetricaInfo quiet;
    // With reporting off, the exception logged below must leave AppMetrica's queue empty.
    quiet.ExceptionsReporting = false;
    apps::AppMetricaEvents withoutReports(quiet);
    ClearCalls();
    runtime::Log::Exception("boom");
    EXPECT_TRUE(Queued("AppMetrica").empty());
}

TEST_F(AdaptersTest, PauseAndResume) {
    RegisterSinks();
    // One call of OnApplicationPause on both adapters and what each should queue for it.
    struct Step {
        bool pause;
        CallList appMetrica;
        CallList tenjin;
    };
    // The same two calls as at Tenjin's start-up, so a resume repeats the whole connection.
    const CallList reconnect{R"(set_app_store_type {"store":"googleplay"})",
                             R"(connect {"api_key_set":true})"};
    // The steps run in order on the same adapters. AppMetrica remembers whether it is paused and
    // queues a call just when that changes; Tenjin connects again at each resume and queues
    // nothing on a pause.
    const std::vector<Step> steps{
        {false, {}, reconnect},  // a resume while not paused: AppMetrica stays, Tenjin connects
        {true, {"pause_session {}"}, {}},
        {true, {}, {}},  // a second pause changes nothing
        {false, {"resume_session {}"}, reconnect},
    };
    for (const auto& step : steps) {
        tenjin->OnApplicationPause(step.pause);
        metrica->OnApplicationPause(step.pause);
        EXPECT_EQ(Queued("AppMetrica"), step.appMetrica);
        EXPECT_EQ(Queued("Tenjin"), step.tenjin);
        // Cleared after both checks, so a step that should queue nothing is compared with an empty
        // list.
        ClearCalls();
    }
}

}  // namespace
}  // namespace apps_test
