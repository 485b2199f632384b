/*
 * Checks the static ad facade against a fake provider: argument checks, single initialisation, the
 * interval between automatic interstitials, banner flags, rewards and the thread on which reports
 * are heard. A test hands the provider to Initialize, which must come before the provider reports
 * anything. Show calls go straight through to the provider, while its reports wait in an event
 * queue until Poll drains them to the facade and its listeners. The last test swaps in the logging
 * provider and reads the captured info lines instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "apps/ads/ADSDebugger.h"
#include "apps/ads/ADSManager.h"
#include "apps/exceptions/ArgumentEmptryOrNullException.h"
#include "apps/exceptions/ArgumentNullException.h"
#include "apps/exceptions/ReinitializedException.h"
#include "tests/apps/AppsFixture.h"
#include "tests/apps/RecordingSink.h"

namespace apps_test {
namespace {

using apps::ADSManager;

// A provider that records its calls and reports what a test asks it to. Its loads finish on the
// calling thread or, with onWorker, on a thread of their own as an SDK's would.
class FakeProvider : public apps::IADS {
public:
    // A std::thread destroyed while joinable ends the process, and the worker still uses this
    // object, so it is joined first.
    ~FakeProvider() override {
        if (worker.joinable()) worker.join();
    }
    void SetEventQueue(std::shared_ptr<apps::AdEventQueue> queue) override { events = std::move(queue); }
    bool useBanner() const override { return banner; }
    void setUseBanner(bool value) override {
        // The flag change goes into the same list as the banner calls, so a test can check their
        // order.
        calls.push_back(value ? "useBanner=1" : "useBanner=0"), banner = value;
    }
    bool useInterstitial() const override { return interstitial; }
    void setUseInterstitial(bool value) override { interstitial = value; }
    bool useRewardedVideo() const override { return rewarded; }
    void setUseRewardedVideo(bool value) override { rewarded = value; }
    // The height of 150 at y 0 differs from the strip reserved without a provider, so a test can
    // tell which of the two answered.
    runtime::ScreenRect BannerStrip(int width, int) const override {
        return runtime::ScreenRect{0.f, 0.f, static_cast<float>(width), 150.f};
    }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void LoadInterstitial() override { Load(apps::AdFormat::Interstitial); }
    void LoadRewardedVideo() override { Load(apps::AdFormat::RewardedVideo); }
    bool IsInterstitialAvailable() override { return available; }
    bool IsRewardedideoAvailable() override { return available; }
    // The placement must hold a value, because it is dereferenced unchecked; the facade refuses
    // empty and absent ones before this point.
    bool ShowInterstitial(const apps::Text& placement) override {
        calls.push_back("ShowInterstitial " + *placement);
        return false;
    }
    bool ShowRewardedVideo(const apps::Text& placement) override {
        calls.push_back("ShowRewardedVideo " + *placement);
        return false;
    }

    // Needs the queue from SetEventQueue, so tests report only after Initialize. Only a Failed
    // report carries a message.
    void Report(apps::AdFormat format, apps::AdEventKind kind, const std::string& placement = "shop") {
        events->Post({format, kind, placement, kind == apps::AdEventKind::Failed ? "no fill" : ""});
    }

    bool banner = true;
    bool interstitial = true;
    bool rewarded = true;
    // Atomic because a load on the worker thread writes it while the test's thread may read it.
    std::atomic<bool> available{true};
    bool loadFails = false;
    bool onWorker = false;
    std::vector<std::string> calls;
    std::shared_ptr<apps::AdEventQueue> events;
    std::thread worker;

private:
    // Finishes a load by setting the availability and then posting the report, so whoever hears
    // the report already finds the new availability. With loadFails set, the ad becomes
    // unavailable and the report is Failed.
    void Load(apps::AdFormat format) {
        auto finish = [this, format] {
            available = !loadFails;
            Report(format, loadFails ? apps::AdEventKind::Failed : apps::AdEventKind::Loaded, "");
        };
        if (!onWorker) return finish();
        // Assigning to a joinable std::thread ends the process, so an earlier load is waited for
        // before the next one starts.
        if (worker.joinable()) worker.join();
        worker = std::thread(finish);
    }
};

// Adds a listener and a fresh provider to the fixture. The provider is not handed to the facade
// here, so tests can also look at the state before Initialize.
class ADSManagerTest : public AppsFixture {
protected:
    ADSManagerTest() { Listen(); }

    // Records every report as "format kind placement message" and the thread it was heard on.
    void Listen() {
        // Needed because a test that resets the layer calls this again: the reset drops the old
        // subscription, and what was heard in the previous round must not count in the next.
        heard.clear();
        threads.clear();
        ADSManager::SubscribeAdEvents([this](const apps::AdProviderEvent& event) {
            heard.push_back(std::string(apps::NameOf(event.format)) + " " + apps::NameOf(event.kind) + " " +
                            event.placement + " " + event.message);
            threads.push_back(std::this_thread::get_id());
        });
    }

    std::shared_ptr<FakeProvider> provider = std::make_shared<FakeProvider>();
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
};

// The facade is not initialised here, and with a valid placement these calls would just return
// false. Getting the exception therefore shows that the placement is checked before the
// initialisation.
TEST_F(ADSManagerTest, PlacementCheckedFirst) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"ShowInterstitial empty", [] { ADSManager::ShowInterstitial(""); }},
        {"ShowInterstitial absent", [] { ADSManager::ShowInterstitial(std::nullopt); }},
        {"AutoShowInterstitial empty", [] { ADSManager::AutoShowInterstitial("", -1.f); }},
        {"ShowRewardedVideo empty", [] { ADSManager::ShowRewardedVideo("", {}); }},
    };
    for (const auto& [label, call] : calls) {
        try {
            call();
            // Records the failure without leaving the loop, so the remaining calls are still
            // checked.
            ADD_FAILURE() << label << ": no error";
        } catch (const apps::ArgumentEmptryOrNullException& error) {
            EXPECT_STREQ(error.what(), "The argument is Emptry Or Null.") << label;
        }
    }
}

TEST_F(ADSManagerTest, FalseBeforeInitialize) {
    EXPECT_FALSE(ADSManager::isInited());
    EXPECT_FALSE(ADSManager::AllowShowInterstitial());
    EXPECT_FALSE(ADSManager::AllowShowBanner());
    EXPECT_FALSE(ADSManager::AllowShowRewardedVideo());
    EXPECT_FALSE(ADSManager::ShowInterstitial("MakeStart"));
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("MakeStart", -1.f));
    EXPECT_FALSE(ADSManager::DisplayBanner());
    EXPECT_FALSE(ADSManager::ShowRewardedVideo("shop", [] {}));
    // Neither of these two calls may fail without a provider, and the flag still reads false
    // afterwards.
    ADSManager::HideBanner();
    ADSManager::setEnableBanner(false);
    EXPECT_FALSE(ADSManager::enableBanner());
}

TEST_F(ADSManagerTest, InitializeOnceWithAProvider) {
    // A refused null provider must leave the facade uninitialised, otherwise the valid call below
    // would throw.
    EXPECT_THROW(ADSManager::Initialize(nullptr, true, 30.f), apps::ArgumentNullException);
    EXPECT_FALSE(ADSManager::isInited());

    ADSManager::Initialize(provider, true, 30.f);
    EXPECT_TRUE(ADSManager::isInited());
    try {
        // The second call asks for 5 s so that the check at 29 s can tell the intervals apart: 29
        // is past 5 but short of 30.
        ADSManager::Initialize(std::make_shared<FakeProvider>(), true, 5.f);
        FAIL() << "expected ReinitializedException";
    } catch (const apps::ReinitializedException& error) {
        EXPECT_STREQ(error.what(), "The Object is already intialized.");
    }
    EXPECT_EQ(ADSManager::Provider(), provider);
    // The first interval still holds.
    clock = 29.f;
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("MakeWin", -1.f));
}

TEST_F(ADSManagerTest, AutoInterstitialsUseUnscaledClock) {
    // Starting at 5 rather than 0 shows that the interval counts from Initialize: the first
    // interstitial is due at 5 + 30 = 35.
    clock = 5.f;
    ADSManager::Initialize(provider, true, 30.f);
    // One call at a given time. A timeBetween of 0 or less selects the interval given to
    // Initialize, a positive one replaces it for that call.
    struct Step {
        float at;
        float timeBetween;
        bool available;
        bool shown;
    };
    const std::vector<Step> steps{
        {34.9f, -1.f, true, false},  // within 30 s of initialisation
        {35.f, -1.f, true, true},    // the first one after it
        {50.f, -1.f, true, false},   // 15 s after the last one
        {60.f, 0.f, true, false},    // 0 selects the configured interval
        {65.f, -1.f, false, false},  // due, but nothing to show: the interval is not restarted
        {65.f, -1.f, true, true},    // so the next call may show at once
        {74.f, 10.f, true, false},   // a call's own interval of 10 s
        {75.f, 10.f, true, true},
    };
    // The steps share one facade and depend on their order, since each shown interstitial restarts
    // the interval for the following ones. They are shown at 35, 65 and 75.
    for (const auto& step : steps) {
        clock = step.at;
        provider->available = step.available;
        EXPECT_EQ(ADSManager::AutoShowInterstitial("MakeStart", step.timeBetween), step.shown)
            << "at " << step.at;
    }
    // A direct interstitial does not restart the interval.
    clock = 104.f;
    // The last automatic one was at 75, so the next is due at 105. Had this direct call at 104
    // restarted the interval, the call at 105 would be refused.
    EXPECT_TRUE(ADSManager::ShowInterstitial("MakeLose"));
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("MakeStart", -1.f));
    clock = 105.f;
    EXPECT_TRUE(ADSManager::AutoShowInterstitial("MakeStart", -1.f));
    // Three automatic ones from the table, the direct one at 104 and the automatic one at 105.
    EXPECT_EQ(provider->calls.size(), 5u);
}

TEST_F(ADSManagerTest, NonPositiveIntervalDisablesAuto) {
    // An interval of 0 switches automatic interstitials off altogether: even a call with its own
    // 10 s is refused at 1000 s. Direct ones still go through.
    ADSManager::Initialize(provider, true, 0.f);
    clock = 1000.f;
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("MakeStart", 10.f));
    // The provider answers false, but the facade reports what it asked for.
    EXPECT_TRUE(ADSManager::ShowInterstitial("MakeStart"));
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"ShowInterstitial MakeStart"}));
}

TEST_F(ADSManagerTest, BannerFollowsTheProvidersFlag) {
    ADSManager::Initialize(provider, true, 30.f);
    // Set on the provider directly, past the facade. DisplayBanner must read the flag from there
    // and refuse without calling the provider.
    provider->banner = false;
    EXPECT_FALSE(ADSManager::DisplayBanner());
    EXPECT_TRUE(provider->calls.empty());

    ADSManager::setEnableBanner(true);
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"useBanner=1"}));
    // Setting the value the provider already has must not reach it again, so the list stays at one
    // entry.
    ADSManager::setEnableBanner(true);
    EXPECT_EQ(provider->calls.size(), 1u);
    EXPECT_TRUE(ADSManager::DisplayBanner());
    // Switching off hides the banner first and clears the flag second; the list below fixes that
    // order.
    ADSManager::setEnableBanner(false);
    EXPECT_EQ(provider->calls,
              (std::vector<std::string>{"useBanner=1", "DisplayBanner", "HideBanner", "useBanner=0"}));
}

// The reward and the ad analytics come from the provider's reports, at the drain, and only
// the reports of a rewarded video shown and watched raise analytics.
TEST_F(ADSManagerTest, RewardAndAnalyticsFollowTheReports) {
    auto journal = std::make_shared<std::vector<std::string>>();
    apps::EventsLogger::AddEvent(std::make_shared<RecordingSink>("sink", journal));
    ADSManager::Initialize(provider, true, 30.f);
    int rewards = 0;
    // Stores the reward callback; nothing is paid until a Rewarded report for the video is
    // drained.
    EXPECT_TRUE(ADSManager::ShowRewardedVideo("shop", [&] { ++rewards; }));
    using apps::AdEventKind;
    using apps::AdFormat;
    // Of these five reports only the first raises analytics. The rewarded video's Closed does not
    // pay the reward, and the interstitial's three reach the listeners alone.
    provider->Report(AdFormat::RewardedVideo, AdEventKind::Shown);
    provider->Report(AdFormat::RewardedVideo, AdEventKind::Closed);
    provider->Report(AdFormat::Interstitial, AdEventKind::Shown, "MakeStart");
    provider->Report(AdFormat::Interstitial, AdEventKind::Clicked, "MakeStart");
    provider->Report(AdFormat::Interstitial, AdEventKind::Closed, "MakeStart");
    ADSManager::Poll();
    EXPECT_EQ(rewards, 0) << "closed before its end";
    EXPECT_EQ(*journal, (std::vector<std::string>{"sink.Ad(video_ads_started,rewarded,shop,start)"}));

    // Comes after the Closed report of the same video and still pays, so closing must not discard
    // the stored reward.
    provider->Report(AdFormat::RewardedVideo, AdEventKind::Rewarded);
    EXPECT_EQ(rewards, 0) << "nothing runs before the drain";
    ADSManager::Poll();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(journal->back(), "sink.Ad(video_ads_watch,rewarded,shop,watched)");
    // The reward stays stored until the next video replaces it.
    ADSManager::OnRewardedVideoAdCompleted();
    EXPECT_EQ(rewards, 2);
    // Five reports from the first drain and one from the second; the direct completion call above
    // is not a report and adds nothing.
    EXPECT_EQ(heard.size(), 6u);

    provider->available = false;
    EXPECT_FALSE(ADSManager::ShowRewardedVideo("shop", [] {}));
}

// Loads finish later, on the caller's thread or another; either way the facade and its listeners
// hear of them on the main thread at the drain, and only there.
TEST_F(ADSManagerTest, LoadReportsArriveAtTheDrainOnTheMainThread) {
    // The four combinations of thread and outcome must look the same to a listener except for the
    // outcome itself.
    struct Case {
        bool onWorker;
        bool fails;
    };
    const std::thread::id main = std::this_thread::get_id();
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        const std::string label =
            std::string(c.onWorker ? "worker" : "inline") + (c.fails ? " fails" : " loads");
        // Without the reset the second round's Initialize would throw. It also drops the listener,
        // so Listen has to follow it.
        ResetLayer();
        Listen();
        provider = std::make_shared<FakeProvider>();
        provider->onWorker = c.onWorker;
        provider->loadFails = c.fails;
        provider->available = false;
        ADSManager::Initialize(provider, true, 30.f);
        // Well past the 30 s counted from Initialize at 0, so in this round only the availability
        // decides whether an interstitial may show.
        clock = 100.f;
        provider->LoadInterstitial();
        // Waits until the worker has posted its report, so the empty list below proves that the
        // report is held back and not merely late.
        if (provider->worker.joinable()) provider->worker.join();
        EXPECT_TRUE(heard.empty()) << label;
        // Availability is asked of the provider directly and so is right before the drain; only
        // the report waits for Poll.
        EXPECT_EQ(ADSManager::AllowShowInterstitial(), !c.fails) << label;

        ADSManager::Poll();
        // The placement is empty, which leaves two spaces in a row after the kind; a successful
        // load has an empty message as well and ends in them.
        EXPECT_EQ(heard, (std::vector<std::string>{c.fails ? "Interstitial Failed  no fill"
                                                           : "Interstitial Loaded  "}))
            << label;
        EXPECT_EQ(threads, (std::vector<std::thread::id>{main})) << label;
        // A failed load leaves nothing to show, and trying does not use up the interval.
        EXPECT_EQ(ADSManager::AutoShowInterstitial("MakeStart", -1.f), !c.fails) << label;
        provider->available = true;
        // The expectation is reversed from the call above. After a good load that call used up the
        // interval, so this one is refused; after a failed load it did not, so this one shows.
        EXPECT_EQ(ADSManager::AutoShowInterstitial("MakeStart", -1.f), c.fails) << label;
        ADSManager::Poll();
        EXPECT_EQ(heard.size(), 1u) << label << ": each report once";
        // The next round initialises at 0 again, which keeps its 100 s past the interval.
        clock = 0.f;
    }
}

TEST_F(ADSManagerTest, BannerStripIsTheProviders) {
    // Without a provider the reserved strip answers: 80 high at the end of a 1920 high screen, so
    // it starts at 1840.
    EXPECT_EQ(ADSManager::BannerStrip(1080, 1920), (runtime::ScreenRect{0.f, 1840.f, 1080.f, 80.f}));
    EXPECT_EQ(ADSManager::BannerStrip(720, 1280), ADSManager::ReservedBannerStrip(720, 1280));
    ADSManager::Initialize(provider, true, 30.f);
    EXPECT_EQ(ADSManager::BannerStrip(720, 1280), (runtime::ScreenRect{0.f, 0.f, 720.f, 150.f}));
}

TEST_F(ADSManagerTest, LoggingProviderLogsNeverRewards) {
    auto debugger = std::make_shared<apps::ADSDebugger>("####### Debuger ######", true);
    // Read before Initialize, so the single line comes from the provider's own constructor.
    EXPECT_EQ(infoLines,
              (std::vector<std::string>{"The ADS is intialized with key: ####### Debuger ######"}));
    ADSManager::Initialize(debugger, true, 30.f);

    // Some calls go to the provider and some through the facade; both must log exactly the listed
    // lines in that order.
    struct Case {
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    bool rewarded = false;
    const std::vector<Case> cases{
        {[&] { debugger->LoadBanner(); }, {"The Banner ad is Loaded."}},
        {[&] { debugger->CreateBanner(); }, {"The Banner ad is Created."}},
        {[&] { debugger->DisplayBanner(); }, {"The Banner ad is Displayed."}},
        {[&] { debugger->HideBanner(); }, {"The Banner ads is Hided."}},
        {[&] { debugger->DestroyBanner(); }, {"The Banner ad is Destroyed."}},
        {[&] { debugger->LoadInterstitial(); }, {"The Interstitial ad is Loaded."}},
        {[&] { debugger->LoadRewardedVideo(); }, {"The RewardsVideo ad is Loaded."}},
        {[&] { EXPECT_TRUE(ADSManager::ShowInterstitial("MakeStart")); }, {"Show Interstitial ad."}},
        {[&] { EXPECT_TRUE(ADSManager::ShowRewardedVideo("shop", [&] { rewarded = true; })); },
         {"Show RewardsVideo ad.", "RewardsVideo ad is completed."}},
    };
    for (const auto& c : cases) {
        // Drops the lines of the case before, since the comparison covers the whole list.
        infoLines.clear();
        c.call();
        EXPECT_EQ(infoLines, c.lines);
    }
    // The log says the video is completed, yet the callback passed to ShowRewardedVideo has not
    // run.
    EXPECT_FALSE(rewarded);
    // Its use flags start off and nobody sets them, so the banner is never allowed.
    EXPECT_FALSE(ADSManager::DisplayBanner());

    infoLines.clear();
    // With false as second argument even the constructor logs nothing, as the list was cleared
    // before it. The show call still answers true.
    apps::ADSDebugger silent("####### Debuger ######", false);
    silent.DisplayBanner();
    EXPECT_TRUE(silent.ShowRewardedVideo("shop"));
    EXPECT_TRUE(infoLines.empty());
}

}  // namespace
}  // namespace apps_test
