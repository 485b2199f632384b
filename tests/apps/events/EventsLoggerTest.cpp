/*
 * Drives the static EventsLogger through recording sinks and checks what reaches them and in which
 * order. The sinks made by the fixture write to one shared journal, so its entries show the
 * dispatch order across sinks as well as the calls themselves. Sinks and open sessions live in
 * static state, which the fixture resets on both sides of a test. Sinks registered later are
 * called first. Session names are recorded before the sinks are called, so the bookkeeping happens
 * with no sinks registered and also when a sink throws.
 */
#include <gtest/gtest.h>

#include "apps/events/EventsLogger.h"
#include "apps/exceptions/ArgumentNullException.h"
#include "apps/exceptions/ArrayHasObjectNullException.h"
#include "apps/exceptions/InvalidOperationException.h"
#include "tests/apps/RecordingSink.h"

namespace apps_test {
namespace {

using apps::EventsLogger;
using apps::SessionStatue;

class EventsLoggerTest : public ::testing::Test {
protected:
    // Resetting here guards against state left by other tests in the same process; the reset in
    // the destructor lets go of this test's sinks.
    EventsLoggerTest() { EventsLogger::Reset(); }
    ~EventsLoggerTest() override { EventsLogger::Reset(); }

    std::shared_ptr<RecordingSink> Sink(const std::string& name) {
        return std::make_shared<RecordingSink>(name, journal);
    }

    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
};

TEST_F(EventsLoggerTest, NewestSinkFirstAndCountsDoubles) {
    auto a = Sink("A");
    auto b = Sink("B");
    EventsLogger::AddEvent(a);
    EventsLogger::AddEvent(b);
    EventsLogger::AddEvent(a);
    EXPECT_TRUE(EventsLogger::isHasLoggers());
    EXPECT_EQ(EventsLogger::totalLoggers(), 3);

    auto map = std::make_shared<apps::EventDictionary>(apps::EventDictionary{{"k", int64_t{1}}});
    EventsLogger::CustomEvent("x");
    EventsLogger::CustomEvent("y", map);
    EventsLogger::ErrorEvent(apps::ErrorSeverity::Warning, "w");
    EventsLogger::AdEvent(apps::EventADSName::video_ads_watch, apps::AdType::rewarded, "shop",
                          apps::EventADSResult::watched);
    // Four events times three registrations give twelve entries. A was added twice and is called
    // twice per event; nothing merges the duplicates.
    EXPECT_EQ(*journal, (std::vector<std::string>{
                            "A.Custom(x)", "B.Custom(x)", "A.Custom(x)", "A.CustomMap(y)", "B.CustomMap(y)",
                            "A.CustomMap(y)", "A.Error(Warning,w)", "B.Error(Warning,w)",
                            "A.Error(Warning,w)", "A.Ad(video_ads_watch,rewarded,shop,watched)",
                            "B.Ad(video_ads_watch,rewarded,shop,watched)",
                            "A.Ad(video_ads_watch,rewarded,shop,watched)"}));
    // Every sink sees the caller's map object itself.
    EXPECT_EQ(a->lastMap, map);
    EXPECT_EQ(b->lastMap, map);
}

TEST_F(EventsLoggerTest, NoSinksDropsEventsKeepsSessions) {
    EXPECT_FALSE(EventsLogger::isHasLoggers());
    EXPECT_EQ(EventsLogger::totalLoggers(), 0);
    // With no sink registered, an absent name and a null progress object are accepted without an
    // exception.
    EventsLogger::CustomEvent(std::nullopt);
    EventsLogger::ProgressStartEvent(nullptr);
    EventsLogger::SessionEvent("Tutorial", SessionStatue::Started);
    EXPECT_EQ(EventsLogger::activeStatues(), (std::vector<apps::Text>{"Tutorial"}));
}

TEST_F(EventsLoggerTest, RefusesAbsentSinksAndArrays) {
    EXPECT_THROW(EventsLogger::AddEvent(nullptr), apps::ArgumentNullException);
    EXPECT_THROW(
        EventsLogger::AddEvents(static_cast<const std::vector<std::shared_ptr<apps::IEvent>>*>(nullptr)),
        apps::ArgumentNullException);

    auto a = Sink("A");
    auto b = Sink("B");
    // The list is added one by one, not as a whole, so after catching the error a caller must not
    // pass the same list again: a would then be registered twice.
    std::vector<std::shared_ptr<apps::IEvent>> sinks{a, nullptr, b};
    try {
        EventsLogger::AddEvents(sinks);
        FAIL() << "expected ArrayHasObjectNullException";
    } catch (const apps::ArrayHasObjectNullException& error) {
        EXPECT_STREQ(error.what(), "One of objects in array has null value.");
    }
    // The element before the null stays registered; the one after it was never added.
    EXPECT_EQ(EventsLogger::totalLoggers(), 1);
    EventsLogger::CustomEvent("x");
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.Custom(x)"}));
}

TEST_F(EventsLoggerTest, SessionBookkeepingAndCompleteAll) {
    auto a = Sink("A");
    auto b = Sink("B");
    EventsLogger::AddEvents({a, b});
    EventsLogger::SessionEvent("Tutorial", SessionStatue::Started);
    EventsLogger::SessionEvent("Tutorial", SessionStatue::Started);
    EventsLogger::SessionEvent("Shop", SessionStatue::Started);
    EventsLogger::SessionEvent("Tutorial", SessionStatue::Completed);
    EventsLogger::SessionEvent("Never", SessionStatue::Completed);
    EventsLogger::SessionEvent("Odd", static_cast<SessionStatue>(7));
    // Repeated starts are kept as separate entries: Tutorial, Tutorial, Shop loses one Tutorial on
    // completion and leaves Tutorial, Shop. Completing a name that was not started, or sending the
    // unnamed value 7, leaves the list alone.
    EXPECT_EQ(EventsLogger::activeStatues(), (std::vector<apps::Text>{"Tutorial", "Shop"}));
    // Unknown names and values are still forwarded.
    EXPECT_EQ(journal->at(8), "B.Session(Never,Completed)");
    // Two sinks take two entries per event, B first, so the fifth event starts at index 8 and the
    // sixth at index 10.
    EXPECT_EQ(journal->at(10), "B.Session(Odd,7)");

    journal->clear();
    EventsLogger::CompleteAllSessions();
    // All sinks get one name before the next, oldest name first.
    EXPECT_EQ(*journal,
              (std::vector<std::string>{"B.Session(Tutorial,Completed)", "A.Session(Tutorial,Completed)",
                                        "B.Session(Shop,Completed)", "A.Session(Shop,Completed)"}));
    EXPECT_TRUE(EventsLogger::activeStatues().empty());

    journal->clear();
    EventsLogger::CompleteAllSessions();
    EXPECT_TRUE(journal->empty());
}

// Open sessions stay open.
TEST_F(EventsLoggerTest, FailingSinkEndsDispatch) {
    auto a = Sink("A");
    auto b = Sink("B");
    EventsLogger::AddEvents({a, b});
    // B is called first and throws before it writes to the journal, so the empty journal below
    // shows that A was not reached.
    b->failOnSession = true;
    EXPECT_THROW(EventsLogger::SessionEvent("Level", SessionStatue::Started), std::runtime_error);
    // The bookkeeping ran before the dispatch; A, registered first, never saw the event.
    EXPECT_EQ(EventsLogger::activeStatues(), (std::vector<apps::Text>{"Level"}));
    EXPECT_TRUE(journal->empty());
    // A failure while completing leaves the name in the list, so the session still counts as open.
    EXPECT_THROW(EventsLogger::CompleteAllSessions(), std::runtime_error);
    EXPECT_EQ(EventsLogger::activeStatues(), (std::vector<apps::Text>{"Level"}));
}

// R is registered last and therefore called first. It records the event and then clears the sinks
// while CustomEvent is still dispatching, which makes the outer call throw before A is reached.
TEST_F(EventsLoggerTest, SinkChangesDuringDispatchRefused) {
    class Registering : public RecordingSink {
    public:
        using RecordingSink::RecordingSink;
        void CustomEvent(const apps::Text& name) override {
            RecordingSink::CustomEvent(name);
            EventsLogger::ClearEvents();
        }
    };
    auto a = Sink("A");
    EventsLogger::AddEvent(a);
    EventsLogger::AddEvent(std::make_shared<Registering>("R", journal));
    EXPECT_THROW(EventsLogger::CustomEvent("x"), apps::InvalidOperationException);
    EXPECT_EQ(*journal, (std::vector<std::string>{"R.Custom(x)"}));
}

TEST_F(EventsLoggerTest, EachSinkGetsItsOwnCopyOfAPurchase) {
    auto a = Sink("A");
    auto b = Sink("B");
    EventsLogger::AddEvents({a, b});
    apps::InAppInfo info("coins", "USD", 0.99, "consumable");
    // The four-argument constructor sets the quantity to "1" and the receipt and signature to
    // "Null"; the 1 and Null in the journal are these defaults.
    EventsLogger::IAPEvent(info);
    EXPECT_EQ(info.InAppID, "coins");
    EXPECT_EQ(*journal, (std::vector<std::string>{"B.IAP(coins,1,Null)", "A.IAP(coins,1,Null)"}));
}

}  // namespace
}  // namespace apps_test
