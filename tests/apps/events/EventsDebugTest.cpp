/*
 * Each event method of EventsDebug is checked by the exact text it logs. The fixture subscribes to
 * the log and collects Info lines; a table pairs a call on the sink with its expected line, and
 * one loop runs them all on the same sink. A second test covers absent names, which throw instead
 * of being logged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "apps/events/EventsDebug.h"
#include "apps/exceptions/NullReferenceException.h"
#include "runtime/log/Log.h"

namespace apps_test {
namespace {

class EventsDebugTest : public ::testing::Test {
protected:
    EventsDebugTest() {
        runtime::Log::SetEchoToStderr(false);
        m_Token = runtime::Log::Subscribe(
            [this](const std::string& text, const std::string&, runtime::LogKind kind) {
                // Other kinds are dropped, so the comparisons say nothing about warnings or
                // errors.
                if (kind == runtime::LogKind::Info) lines.push_back(text);
            });
    }
    // The subscriber captures this and must not outlive lines.
    ~EventsDebugTest() override { runtime::Log::Unsubscribe(m_Token); }

    std::vector<std::string> lines;

private:
    int m_Token = 0;
};

TEST_F(EventsDebugTest, WritesOneExactLinePerEvent) {
    apps::EventsDebug sink;
    // Construction logs a line of its own, so the fixture has to subscribe before a sink is made.
    ASSERT_EQ(lines, (std::vector<std::string>{"Events is initialized"}));

    struct Case {
        std::function<void(apps::EventsDebug&)> event;
        std::string line;
    };
    // One number and one string, to show that the first is written bare and the second in quotes.
    auto map = std::make_shared<apps::EventDictionary>(
        apps::EventDictionary{{"a", int64_t{1}}, {"b", std::string("x")}});
    // Colons become slashes in event and session names, so a:b:c gives a/b/c, but stay in reasons,
    // messages and placements. A severity without a name prints as its number, 9, and an absent
    // message as nothing. Prices drop needless decimals: 5.0 gives 5.
    const std::vector<Case> cases{
        {[](auto& s) { s.CustomEvent("a:b:c"); }, "Design-Event, Event name: a/b/c"},
        {[&](auto& s) { s.CustomEvent("shop:open", map); },
         "Design-Event, Event name: shop/open, values: {\"a\":1,\"b\":\"x\"}"},
        {[](auto& s) { s.SessionEvent("Tut:1", apps::SessionStatue::Completed); },
         "Session-Event, session name: Tut/1, statue: Completed"},
        {[](auto& s) {
             // Of all these arguments just the first, 4, shows up in the line; a:b does not.
             s.ProgressStartedEvent(
                 std::make_shared<apps::ProgressStartInfo>(4, "a:b", 0, "", 0, false, "", ""));
         },
         "Progress-Event, ProgressionStatus: Started, progression: 4"},
        {[](auto& s) {
             // A failure adds its reason, hit:wall, to the line, while 1:2 is left out.
             s.ProgressFailedEvent(std::make_shared<apps::ProgressFailedInfo>(5, "", 0, "", 0, false, "", "",
                                                                              "1:2", "hit:wall", 0, 0));
         },
         "Progress-Event, ProgressionStatus: Failed, progression: 5, Reason: hit:wall"},
        {[](auto& s) {
             s.ProgressCompletedEvent(
                 std::make_shared<apps::ProgressCompletedInfo>(6, "", 0, "", 0, false, "", "", "", 0, 0));
         },
         "Progress-Event, ProgressionStatus: Completed, progression: 6"},
        {[](auto& s) { s.ErrorEvent(apps::ErrorSeverity::Critical, "a:b"); },
         "Error-Event, Severity: Critical, message: a:b"},
        {[](auto& s) { s.ErrorEvent(static_cast<apps::ErrorSeverity>(9), std::nullopt); },
         "Error-Event, Severity: 9, message: "},
        {[](auto& s) { s.IAPEvent(apps::InAppInfo("coins", "USD", 0.99, "consumable")); },
         "IAP-Event, inappID: coins, currency: USD, price: 0.99, inapp_type: consumable"},
        {[](auto& s) { s.IAPEvent(apps::InAppInfo("coins", "USD", 5.0, "consumable")); },
         "IAP-Event, inappID: coins, currency: USD, price: 5, inapp_type: consumable"},
        {[](auto& s) {
             // This overload logs Ad-Event and ends with the result; the two-argument one below
             // logs Ads-Event and has no result.
             s.AdEvent(apps::EventADSName::video_ads_started, apps::AdType::interstitial, "menu:x",
                       apps::EventADSResult::start);
         },
         "Ad-Event, eventADSName: video_ads_started, adType: interstitial, placement: menu:x, result: start"},
        {[](auto& s) { s.AdEvent(apps::AdType::rewarded, "shop"); },
         "Ads-Event, Type: rewarded, Placement: shop"},
    };
    for (const auto& c : cases) {
        // Clears the construction line or the previous case's line, as the sink is shared.
        lines.clear();
        c.event(sink);
        // Comparing the whole vector also catches a second line logged for the same event.
        EXPECT_EQ(lines, (std::vector<std::string>{c.line}));
    }
}

TEST_F(EventsDebugTest, AbsentNamesFailAsNullReferences) {
    apps::EventsDebug sink;
    // Unlike the absent error message above, an absent name is not printed as empty text.
    EXPECT_THROW(sink.CustomEvent(std::nullopt), apps::NullReferenceException);
    EXPECT_THROW(sink.SessionEvent(std::nullopt, apps::SessionStatue::Started), apps::NullReferenceException);
}

}  // namespace
}  // namespace apps_test
