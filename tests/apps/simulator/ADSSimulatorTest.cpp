/*
 * Drives the ad simulator directly and through the static ADSManager facade, checking window
 * layout, load flags, taps and the reports that reach a listener. Tests of the simulator alone
 * call Make, while those that follow an ad from request to report call Installed, which also hands
 * it to the facade. Taps enter through runtime::Input and take effect as frames run. Reports and
 * rewards then wait until ADSManager::Poll drains them, so the tests check the state both before
 * and after that call.
 */
#include <gtest/gtest.h>

#include "apps/exceptions/ArgumentEmptryOrNullException.h"
#include "apps/integration/AppsLibrary.h"
#include "apps/simulator/ADSSimulator.h"
#include "apps/simulator/GUIBox.h"
#include "apps/simulator/GUIButton.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/Input.h"
#include "tests/apps/AppsFixture.h"
#include "tests/apps/RecordingSink.h"

namespace apps_test {
namespace {

using apps::ADSSimulator;
using runtime::ScreenRect;

class ADSSimulatorTest : public AppsFixture {
protected:
    ADSSimulatorTest() {
        engine.Get().AddSubsystem(std::make_shared<runtime::ImGuiLayer>());
        apps::ADSManager::SubscribeAdEvents([this](const apps::AdProviderEvent& event) {
            // Single spaces join the three parts, so a report with an empty placement ends in a
            // space, as in "Interstitial Loaded ".
            heard.push_back(std::string(apps::NameOf(event.format)) + " " + apps::NameOf(event.kind) + " " +
                            event.placement);
        });
    }

    // The simulator behind the facade, as the bootstrap installs it.
    std::shared_ptr<ADSSimulator> Installed() {
        // The facade and the test share this one object, so a test can look at the windows while
        // it shows ads through the static calls.
        auto simulator = Make();
        apps::ADSManager::Initialize(simulator, true, 30.f);
        return simulator;
    }

    // The reports the facade has handed on, as "format kind placement".
    std::vector<std::string> heard;

    // Not handed to the facade. Each flag lets one ad kind load during construction; with all
    // three false only the key is logged.
    std::shared_ptr<ADSSimulator> Make(bool banner = true, bool interstitial = true, bool rewarded = true) {
        return std::make_shared<ADSSimulator>("####### Simulator ######", banner, interstitial, rewarded);
    }

    // Needs a window whose object is still alive: gameObject() is null once a destroyed banner has
    // gone.
    static ScreenRect BoxOf(apps::Window* window) {
        return window->gameObject()->GetComponent<apps::GUIBox>()->rect();
    }
    // Matches by caption because the rewarded window holds two buttons, "X" and "Completed". Gives
    // null when no caption matches, which Tap turns into a test failure.
    static const apps::GUIButton* Button(apps::Window* window, const std::string& caption) {
        for (auto* button : window->gameObject()->GetComponents<apps::GUIButton>())
            if (button->content().text == caption) return button;
        return nullptr;
    }

    // Press and release each get a frame of their own, so one GUI pass sees the pointer down and a
    // later one sees it up at the same point, which together make a click.
    void TapAt(float x, float y) {
        runtime::Input::PointerMove({x, y});
        runtime::Input::PointerDown({x, y});
        engine.Frames(1);
        runtime::Input::PointerUp({x, y});
        engine.Frames(1);
    }
    void Tap(const apps::GUIButton* button) {
        // A failed ASSERT returns from this helper alone: no tap is sent, and the calling test
        // carries on with the failure recorded.
        ASSERT_NE(button, nullptr);
        // Aims at the centre: a button at {960, 20, 100, 100} is tapped at (1010, 70).
        TapAt(button->rect().x + button->rect().width / 2, button->rect().y + button->rect().height / 2);
    }
};

// The tolerance absorbs float rounding in scaled sizes such as 80 * 2/3 = 53.33. The label tells
// which screen and element failed, since one loop checks several.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << label;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << label;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << label;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << label;
}

TEST_F(ADSSimulatorTest, LayoutsScaleFromReferenceScreen) {
    struct Case {
        int width, height;
        ScreenRect banner, interstitialX, rewardX, completed;
        int fontSize;
    };
    // Width and height shrink alike, 720/1080 = 1280/1920 = 2/3, so one factor gives every scaled
    // number of the second case.
    const float third = 2.f / 3.f;
    // The second row is the first times 2/3: the X moves from 960 to 640, the banner's top is 1280
    // - 53.33 = 1226.67, and font size 35 becomes 23.33, expected as the whole number 23.
    const std::vector<Case> cases{
        {1080, 1920, {0, 1840, 1080, 80}, {960, 20, 100, 100}, {960, 20, 100, 100}, {465, 20, 250, 100}, 35},
        {720,
         1280,
         {0, 1280 - 80 * third, 720, 80 * third},
         {640, 20 * third, 100 * third, 100 * third},
         {640, 20 * third, 100 * third, 100 * third},
         {310, 20 * third, 250 * third, 100 * third},
         23},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
        runtime::Screen::SetSize(c.width, c.height);
        // Scaling is held in static state, so both resets come after the size change and before
        // Make; otherwise the second pass could lay out its windows with the first screen's scale.
        ADSSimulator::ResetScaling();
        apps::GUIView::ResetScaling();
        auto simulator = Make();
        ExpectRect(BoxOf(simulator->bannerWindow()), c.banner, label + " banner");
        ExpectRect(simulator->BannerStrip(c.width, c.height), c.banner, label + " strip the facade is told");
        EXPECT_EQ(simulator->bannerWindow()->gameObject()->GetComponent<apps::GUIBox>()->content().text,
                  "Banner");
        ExpectRect(BoxOf(simulator->interstitialWindow()), ScreenRect{0, 0, float(c.width), float(c.height)},
                   label);
        ExpectRect(Button(simulator->interstitialWindow(), "X")->rect(), c.interstitialX,
                   label + " interstitial X");
        ExpectRect(Button(simulator->rewardsVideoWindow(), "X")->rect(), c.rewardX, label + " video X");
        ExpectRect(Button(simulator->rewardsVideoWindow(), "Completed")->rect(), c.completed,
                   label + " Completed");
        // The text is anchored at a point of no size in the middle of the screen: (540, 960), then
        // (360, 640).
        ExpectRect(simulator->bannerWindow()->text()->rect(),
                   ScreenRect{float(c.width / 2), float(c.height / 2), 0, 0}, label + " text");
        // The window's objects carry the ad kind's name.
        EXPECT_EQ(simulator->rewardsVideoWindow()->gameObject()->GetName(), "RewardsVideo");

        // Font sizes are checked after a drawn frame. The banner's object starts inactive, so it
        // has to be displayed first.
        simulator->DisplayBanner();
        engine.Frames(1);
        EXPECT_EQ(runtime::GUI::skin().label.fontSize, c.fontSize) << label;
        EXPECT_EQ(runtime::GUI::skin().button.fontSize, c.fontSize) << label;
        EXPECT_EQ(simulator->bannerWindow()->text()->style().fontSize, c.fontSize) << label;
    }
}

TEST_F(ADSSimulatorTest, ConstructionChecksKeyLogsLoads) {
    // A missing key and an empty one must be refused with the same exception and message.
    for (const apps::Text& key : {apps::Text(std::nullopt), apps::Text("")}) {
        try {
            ADSSimulator simulator(key, true, true, true);
            // Reached only if the constructor accepts the key; without this line such a run would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const apps::ArgumentEmptryOrNullException& error) {
            EXPECT_STREQ(error.what(), "The argument is Emptry Or Null.");
        }
    }
    // Drops lines logged earlier, so the exact comparison below covers this one construction: the
    // key first, then one line for each ad kind.
    infoLines.clear();
    auto simulator = Make();
    EXPECT_EQ(infoLines,
              (std::vector<std::string>{"The ADS is intialized with key: ####### Simulator ######",
                                        "The Banner ad is Loaded.", "The Interstitial ad is Loaded.",
                                        "The RewardsVideo ad is Loaded."}));
    // Loaded does not mean shown: the banner stays hidden until DisplayBanner is called.
    EXPECT_FALSE(simulator->bannerIsDisplaying());
    EXPECT_FALSE(simulator->bannerWindow()->gameObject()->ActiveSelf());
}

TEST_F(ADSSimulatorTest, FlagOffLoadsNothingUntilTurnedOn) {
    infoLines.clear();
    auto simulator = Make(false, false, false);
    // The one line left is the key's; no ad kind reports a load.
    EXPECT_EQ(infoLines.size(), 1u);
    EXPECT_FALSE(simulator->IsInterstitialAvailable());
    EXPECT_FALSE(simulator->IsRewardedideoAvailable());
    simulator->DisplayBanner();
    EXPECT_FALSE(simulator->bannerIsDisplaying());
    EXPECT_FALSE(simulator->ShowInterstitial("MakeStart"));

    // Turning the flag on loads the ad within the call, with no frame or Poll in between.
    simulator->setUseInterstitial(true);
    EXPECT_TRUE(simulator->IsInterstitialAvailable());
    simulator->setUseInterstitial(false);
    // Turning the flag off again keeps the ad that was already loaded.
    EXPECT_TRUE(simulator->interstitialIsLoaded);
}

TEST_F(ADSSimulatorTest, NoInterstitialUntilXIsTapped) {
    auto simulator = Installed();
    EXPECT_TRUE(apps::ADSManager::ShowInterstitial("MakeWin"));
    EXPECT_TRUE(simulator->interstitialIsDisplaying());
    EXPECT_EQ(simulator->interstitialWindow()->text()->text(), "MakeWin");
    // A second request is refused while the first ad is still on screen, and it leaves no extra
    // "Shown" in the reports compared below.
    EXPECT_FALSE(simulator->ShowInterstitial("MakeWin"));
    engine.Frames(1);

    // A tap beside the button does nothing.
    TapAt(500.f, 900.f);
    EXPECT_TRUE(simulator->interstitialIsDisplaying());
    Tap(Button(simulator->interstitialWindow(), "X"));
    EXPECT_FALSE(simulator->interstitialIsDisplaying());
    EXPECT_EQ(simulator->interstitialWindow()->text()->text(), "");
    // Closing loads the next ad at once, before any Poll; only the reports are held back.
    EXPECT_TRUE(simulator->IsInterstitialAvailable());
    EXPECT_TRUE(heard.empty()) << "reports wait for the drain";
    apps::ADSManager::Poll();
    EXPECT_EQ(heard, (std::vector<std::string>{"Interstitial Shown MakeWin", "Interstitial Closed MakeWin",
                                               "Interstitial Loaded "}));
}

// The reward runs at the drain after "Completed" and never after "X"; the facade raises the ad
// analytics of each video.
TEST_F(ADSSimulatorTest, RewardRunsOnCompletedAndNotOnX) {
    auto journal = std::make_shared<std::vector<std::string>>();
    apps::EventsLogger::AddEvent(std::make_shared<RecordingSink>("sink", journal));
    auto simulator = Installed();
    int rewards = 0;

    ASSERT_TRUE(apps::ADSManager::ShowRewardedVideo("shop", [&] { ++rewards; }));
    // Showing a video uses up the loaded one, so none is available until it has closed.
    EXPECT_FALSE(simulator->IsRewardedideoAvailable());
    engine.Frames(1);
    Tap(Button(simulator->rewardsVideoWindow(), "X"));
    EXPECT_FALSE(simulator->rewardsVideoIsDisplaying());
    apps::ADSManager::Poll();
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(simulator->IsRewardedideoAvailable());

    ASSERT_TRUE(apps::ADSManager::ShowRewardedVideo("shop", [&] { ++rewards; }));
    engine.Frames(1);
    Tap(Button(simulator->rewardsVideoWindow(), "Completed"));
    EXPECT_EQ(rewards, 0) << "the tap only reports";
    apps::ADSManager::Poll();
    // A count of one, not two, also proves that the first video's callback was dropped with its
    // "X" and not kept for this drain.
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(simulator->rewardsVideoIsDisplaying());
    EXPECT_TRUE(simulator->IsRewardedideoAvailable());
    // The video closed with "X" leaves only its start; the completed one adds a watched entry.
    EXPECT_EQ(*journal, (std::vector<std::string>{"sink.Ad(video_ads_started,rewarded,shop,start)",
                                                  "sink.Ad(video_ads_started,rewarded,shop,start)",
                                                  "sink.Ad(video_ads_watch,rewarded,shop,watched)"}));
    // "Rewarded" comes before "Closed" for the completed video and is absent for the one left
    // through "X".
    EXPECT_EQ(heard, (std::vector<std::string>{"RewardedVideo Shown shop", "RewardedVideo Closed shop",
                                               "RewardedVideo Loaded ", "RewardedVideo Shown shop",
                                               "RewardedVideo Rewarded shop", "RewardedVideo Closed shop",
                                               "RewardedVideo Loaded "}));
}

// A destroyed banner stays hidden.
TEST_F(ADSSimulatorTest, WindowsSurviveSceneLoads) {
    auto simulator = Make();
    simulator->DisplayBanner();
    EXPECT_TRUE(simulator->bannerIsDisplaying());
    // Showing the banner does not use up its loaded mark.
    simulator->HideBanner();
    EXPECT_TRUE(simulator->bannerIsLoaded);

    // The new scene has no objects of its own, so a window that still has its object afterwards
    // was carried across the load.
    engine.Load({}, "Next");
    engine.Frames(1);
    ASSERT_NE(simulator->interstitialWindow()->gameObject(), nullptr);
    EXPECT_TRUE(simulator->ShowInterstitial("MakeStart"));

    simulator->DestroyBanner();
    engine.Frames(1);
    // The window itself can still be asked after the destruction; only its object is gone, and
    // DisplayBanner must cope with that.
    EXPECT_EQ(simulator->bannerWindow()->gameObject(), nullptr);
    simulator->DisplayBanner();
    EXPECT_FALSE(simulator->bannerIsDisplaying());
}

}  // namespace
}  // namespace apps_test

namespace apps_test {
namespace {

TEST_F(ADSSimulatorTest, ViewElementsLoadFromSceneFiles) {
    // Comes before the load, because the scene text names its component by the type string
    // "GUIText".
    apps::RegisterAppsLibrary();
    auto roots = runtime::SceneLoader::LoadSceneText(
        R"({"objects": [{"id": "w", "components": [{"type": "GUIText", "isEnable": true, "_content": "c",
            "_rect": [10, 20, 30, 40], "_text": "hello"}]}]})",
        "inline");
    ASSERT_EQ(roots.size(), 1u);
    auto* text = roots[0]->GetComponent<apps::GUIText>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isEnable);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->content().text, "c");
    ExpectRect(text->rect(), ScreenRect{10, 20, 30, 40}, "loaded");
}

}  // namespace
}  // namespace apps_test
