/*
 * Checks the static ad facade against a fake provider, a clock set by hand and the captured log.
 * FakeProvider records the calls that reach it and holds on to the callbacks, so a test can play
 * the ad network by calling them itself. The cases run from argument checks, through the state
 * before initialisation, to interval timing, the banner flag and rewards. The last one swaps the
 * fake for the logging provider. The fixture resets the facade around each test, so each one
 * starts uninitialised and calls Initialize itself if it needs to.
 */
#include <gtest/gtest.h>

#include <functional>

#include "apps/ads/ADSDebugger.h"
#include "apps/ads/ADSManager.h"
#include "apps/exceptions/ArgumentEmptryOrNullException.h"
#include "apps/exceptions/ArgumentNullException.h"
#include "apps/exceptions/ReinitializedException.h"
#include "tests/apps/AppsFixture.h"

namespace apps_test {
namespace {

using apps::ADSManager;

// A provider that records its calls and keeps the callbacks it is given.
class FakeProvider : public apps::IADS {
public:
    bool useBanner() const override { return banner; }
    void setUseBanner(bool value) override {
        // Records each call, even one that changes nothing, so a test can tell whether the facade
        // passes on needless updates.
        calls.push_back(value ? "useBanner=1" : "useBanner=0"), banner = value;
    }
    bool useInterstitial() const override { return interstitial; }
    void setUseInterstitial(bool value) override { interstitial = value; }
    bool useRewardedVideo() const override { return rewarded; }
    void setUseRewardedVideo(bool value) override { rewarded = value; }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void LoadInterstitial() override {}
    void LoadRewardedVideo() override {}
    bool IsInterstitialAvailable() override { return available; }
    bool IsRewardedideoAvailable() override { return available; }
    bool ShowInterstitial(const apps::Text& placement, apps::AdCallback onClose) override {
        // Dereferencing relies on the facade turning away an absent placement before it reaches
        // the provider.
        calls.push_back("ShowInterstitial " + *placement);
        closed = std::move(onClose);
        // The answer is false on purpose although the call was recorded, which lets tests see that
        // the facade does not simply pass the provider's result on.
        return false;
    }
    bool ShowRewardedVideo(const apps::Text& placement, apps::AdCallback onCompleted,
                           apps::AdCallback onClose) override {
        calls.push_back("ShowRewardedVideo " + *placement);
        completed = std::move(onCompleted);
        closeWithoutReward = std::move(onClose);
        return false;
    }

    bool banner = true;
    bool interstitial = true;
    bool rewarded = true;
    // One switch answers for both interstitials and rewarded videos.
    bool available = true;
    std::vector<std::string> calls;
    apps::AdCallback closed;
    apps::AdCallback completed;
    apps::AdCallback closeWithoutReward;
};

class ADSManagerTest : public AppsFixture {
protected:
    std::shared_ptr<FakeProvider> provider = std::make_shared<FakeProvider>();
};

// Nothing is initialised here, yet each call must throw instead of returning false, which shows
// that the placement is checked before the initialised state.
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
            // Records the failure without leaving the test, so the remaining calls are still
            // tried. An exception of another type is not caught here and fails the test.
            ADD_FAILURE() << label << ": no error";
        } catch (const apps::ArgumentEmptryOrNullException& error) {
            EXPECT_STREQ(error.what(), "The argument is Emptry Or Null.") << label;
        }
    }
}

// The placements are valid here, so the calls get past the argument check and must answer false
// without throwing.
TEST_F(ADSManagerTest, FalseBeforeInitialize) {
    EXPECT_FALSE(ADSManager::isInited());
    EXPECT_FALSE(ADSManager::AllowShowInterstitial());
    EXPECT_FALSE(ADSManager::AllowShowBanner());
    EXPECT_FALSE(ADSManager::AllowShowRewardedVideo());
    EXPECT_FALSE(ADSManager::ShowInterstitial("MakeStart"));
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("MakeStart", -1.f));
    EXPECT_FALSE(ADSManager::DisplayBanner());
    EXPECT_FALSE(ADSManager::ShowRewardedVideo("shop", [] {}));
    // With no provider to act on, hiding the banner and changing its flag must still be harmless.
    ADSManager::HideBanner();
    ADSManager::setEnableBanner(false);
    EXPECT_FALSE(ADSManager::enableBanner());
}

TEST_F(ADSManagerTest, InitializeOnceWithAProvider) {
    // A rejected provider must leave the facade uninitialised, so that the proper call below can
    // still succeed.
    EXPECT_THROW(ADSManager::Initialize(nullptr, true, 30.f), apps::ArgumentNullException);
    EXPECT_FALSE(ADSManager::isInited());

    ADSManager::Initialize(provider, true, 30.f);
    EXPECT_TRUE(ADSManager::isInited());
    try {
        // Uses a different provider and interval, so the checks below can tell whether the refused
        // call replaced either of them.
        ADSManager::Initialize(std::make_shared<FakeProvider>(), true, 5.f);
        FAIL() << "expected ReinitializedException";
    } catch (const apps::ReinitializedException& error) {
        EXPECT_STREQ(error.what(), "The Object is already intialized.");
    }
    EXPECT_EQ(ADSManager::Provider(), provider);
    // The first interval still holds.
    clock = 29.f;
    // At 29 s the first interval of 30 s has not passed, while the refused one of 5 s would have
    // allowed the ad.
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("MakeWin", -1.f));
}

TEST_F(ADSManagerTest, AutoInterstitialsUseUnscaledClock) {
    // Starting at 5 instead of 0 shows that the interval is measured from initialisation: 34.9 is
    // only 29.9 s later, and 35 is exactly 30 s, which is enough.
    clock = 5.f;
    ADSManager::Initialize(provider, true, 30.f);
    struct Step {
        float at;
        float timeBetween;
        bool available;
        bool shown;
    };
    // The steps build on each other, since each ad shown restarts the interval. At 60 only 25 s
    // have passed since the ad at 35, and at 74 only 9 s since the one at 65, short of the 10 s
    // that call asks for.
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
    for (const auto& step : steps) {
        clock = step.at;
        provider->available = step.available;
        // Compares with the expected result for each step and goes on after a mismatch, but later
        // steps then start from a different last ad.
        EXPECT_EQ(ADSManager::AutoShowInterstitial("MakeStart", step.timeBetween), step.shown)
            << "at " << step.at;
    }
    // A direct interstitial does not restart the interval.
    clock = 104.f;
    EXPECT_TRUE(ADSManager::ShowInterstitial("MakeLose"));
    // The last automatic ad was at 75, so 104 is one second too early.
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("MakeStart", -1.f));
    clock = 105.f;
    // 30 s after the ad at 75. Had the direct one at 104 counted, only 1 s would have passed and
    // this would be false.
    EXPECT_TRUE(ADSManager::AutoShowInterstitial("MakeStart", -1.f));
    // Four automatic ads, at 35, 65, 75 and 105, and one direct one; refused attempts never
    // reached the provider.
    EXPECT_EQ(provider->calls.size(), 5u);
}

TEST_F(ADSManagerTest, NonPositiveIntervalDisablesAuto) {
    ADSManager::Initialize(provider, true, 0.f);
    clock = 1000.f;
    // The call's own interval of 10 s does not help: with 0 configured, automatic ads stay off
    // however much time has passed.
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("MakeStart", 10.f));
    // The provider answers false, but the facade reports what it asked for.
    EXPECT_TRUE(ADSManager::ShowInterstitial("MakeStart"));
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"ShowInterstitial MakeStart"}));
}

TEST_F(ADSManagerTest, BannerFollowsTheProvidersFlag) {
    ADSManager::Initialize(provider, true, 30.f);
    // Changes the field directly, past the setter, so no call is recorded and the list is still
    // empty for the check below.
    provider->banner = false;
    EXPECT_FALSE(ADSManager::DisplayBanner());
    EXPECT_TRUE(provider->calls.empty());

    ADSManager::setEnableBanner(true);
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"useBanner=1"}));
    // The flag already has this value, so the facade must not call the provider again.
    ADSManager::setEnableBanner(true);
    EXPECT_EQ(provider->calls.size(), 1u);
    EXPECT_TRUE(ADSManager::DisplayBanner());
    // The expected order matters: the banner is hidden first and the flag cleared afterwards.
    ADSManager::setEnableBanner(false);
    EXPECT_EQ(provider->calls,
              (std::vector<std::string>{"useBanner=1", "DisplayBanner", "HideBanner", "useBanner=0"}));
}

TEST_F(ADSManagerTest, RewardRunsOnlyWhenTheVideoCompletes) {
    ADSManager::Initialize(provider, true, 30.f);
    int rewards = 0;
    EXPECT_TRUE(ADSManager::ShowRewardedVideo("shop", [&] { ++rewards; }));
    ASSERT_TRUE(provider->completed);
    // The facade hands over only a completion callback, so a video closed early has nothing to
    // call and gives no reward.
    EXPECT_FALSE(provider->closeWithoutReward);
    provider->completed();
    EXPECT_EQ(rewards, 1);
    // The reward stays stored until the next video replaces it.
    ADSManager::OnRewardedVideoAdCompleted();
    EXPECT_EQ(rewards, 2);

    // Without an available video the facade answers false.
    provider->available = false;
    EXPECT_FALSE(ADSManager::ShowRewardedVideo("shop", [] {}));
}

TEST_F(ADSManagerTest, LoggingProviderLogsNeverRewards) {
    auto debugger = std::make_shared<apps::ADSDebugger>("####### Debuger ######", true);
    // Comparing the whole list also shows that setting up the fixture logged no Info line of its
    // own.
    EXPECT_EQ(infoLines,
              (std::vector<std::string>{"The ADS is intialized with key: ####### Debuger ######"}));
    ADSManager::Initialize(debugger, true, 30.f);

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
        // Each case is compared with its own lines only, so what earlier calls logged is cleared
        // first.
        infoLines.clear();
        c.call();
        EXPECT_EQ(infoLines, c.lines);
    }
    // The log says the video was completed, yet this provider never calls the completion callback.
    EXPECT_FALSE(rewarded);
    // Its use flags start off and nobody sets them, so the banner is never allowed.
    EXPECT_FALSE(ADSManager::DisplayBanner());

    infoLines.clear();
    // With false as second argument the provider logs nothing, not even on construction, but still
    // reports the video as shown.
    apps::ADSDebugger silent("####### Debuger ######", false);
    silent.DisplayBanner();
    EXPECT_TRUE(silent.ShowRewardedVideo("shop", {}, {}));
    EXPECT_TRUE(infoLines.empty());
}

}  // namespace
}  // namespace apps_test
