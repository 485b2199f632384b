// The framework samples played headless through their buttons and scripted gestures, with
// their effects checked where they land: saved files, cameras, positions, analytics queues, ads.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "apps/ads/ADSManager.h"
#include "apps/clients/AppMetricaClient.h"
#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/ServiceClients.h"
#include "apps/simulator/ADSSimulator.h"
#include "engine/balance/BalanceInfo.h"
#include "engine/camera/CameraView.h"
#include "engine/camera/IVirtualCamerasManager.h"
#include "engine/di/DIContainer.h"
#include "engine/money/Normalization.h"
#include "engine/physic/CrossRay.h"
#include "game/samples/Draggable.h"
#include "game/samples/GroundDragger.h"
#include "game/samples/RewardedVideoButton.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/camera/CameraBrain.h"
#include "runtime/camera/VirtualCamera.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/save/SaveFiles.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"
#include "runtime/ui/Text.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace {

using levels_test::LevelSession;

// Tests share no state on disk, since each has its own data folder. Within a test, a second Play
// on the same folder acts as a restart of the application and shows what was really saved.
class SamplesTest : public ::testing::Test {
protected:
    // A fresh application on this test's data folder, playing a scene with a script of the tree.
    void Play(const std::string& scene, const std::string& scriptFile = "") {
        // The old session is destroyed before the new one is built. Assigning alone would
        // construct the second application while the first was still alive.
        session.reset();
        session = std::make_unique<LevelSession>(data.Path());
        // As in ropeguard: the simulated ad windows are drawn and tapped in the immediate-mode pass.
        session->Get().AddSubsystem(std::make_shared<runtime::ImGuiLayer>());
        // The script is handed over before the scene begins, so that gestures in the first moments
        // are not missed.
        if (!scriptFile.empty())
            session->UseScript(levels_test::SourceText("tests/game/samples/" + scriptFile), scriptFile);
        session->BeginScene(scene);
        ASSERT_EQ(session->Get().Scenes().ActiveSceneName(), scene) << session->Get().Scenes().LastError();
    }
    // Takes a point on the session's clock and not a duration, so the times in a test have to
    // rise: 0.3 and then 0.9 plays 0.6 seconds more. A script error stops the helper and is
    // reported with its text.
    void RunUntil(double seconds) {
        session->RunUntil(seconds);
        ASSERT_EQ(session->ScriptError(), "");
    }
    runtime::GameObject* Find(const std::string& name) { return session->Get().FindGameObject(name); }
    // A missing object or text component yields a readable placeholder instead of a null access,
    // so the failed comparison names the label that was not found.
    std::string Label(const std::string& name) {
        runtime::GameObject* object = Find(name);
        auto* text = object != nullptr ? object->GetComponent<runtime::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "(no label " + name + ")";
    }
    // Returns -1 when the file or key is absent, which lets a test tell "nothing saved yet" from a
    // saved amount.
    int Saved(const std::string& file, const std::string& key) {
        return runtime::SaveFiles::LoadInt(key, (data.Path() / "data" / (file + ".json")).string(), -1);
    }
    // The files the run saved, by name.
    std::vector<std::string> SavedFiles() {
        std::vector<std::string> names;
        // Iterating over a folder that does not exist would throw, so a run that saved nothing
        // gives an empty list.
        if (std::filesystem::exists(data.Path() / "data"))
            for (const auto& entry : std::filesystem::directory_iterator(data.Path() / "data"))
                names.push_back(entry.path().filename().string());
        return names;
    }
    void ExpectNoErrors() {
        // Adds one failure per logged error and carries on, so the report shows them all.
        for (const std::string& line : session->Errors()) ADD_FAILURE() << line;
    }

    // Declared before the session and so destroyed after it: the application is gone before its
    // folder is removed.
    testing_support::TempDir data;
    std::unique_ptr<LevelSession> session;
};

TEST_F(SamplesTest, MenuOpensEachSampleAndBackReturns) {
    const std::vector<std::pair<std::string, std::string>> entries = {{"CoinsSample", "SampleCoins"},
                                                                      {"CamerasSample", "SampleCameras"},
                                                                      {"DraggingSample", "SampleDragging"},
                                                                      {"UpgradesSample", "SampleUpgrades"},
                                                                      {"ProgressSample", "SampleProgress"}};
    std::string script;
    double at = 0.5;
    // Each entry takes one second. The first is tapped at 0.5 and left at 1.0, the second is
    // tapped at 1.5, and so on.
    for (const auto& entry : entries) {
        script += std::to_string(at) + " tap-ui " + entry.first + "\n";
        script += std::to_string(at + 0.5) + " tap-ui BackButton\n";
        at += 1.0;
    }
    // Built without Play because this script is generated text and not a file of the source tree.
    session = std::make_unique<LevelSession>(data.Path());
    session->UseScript(script, "menu");
    session->BeginScene("Samples");
    at = 0.5;
    for (const auto& entry : entries) {
        // Looks 0.3 seconds after each tap, at 0.8 and 1.3 for the first entry, which gives the
        // scene change time to finish and stays ahead of the next tap.
        RunUntil(at + 0.3);
        EXPECT_EQ(session->Get().Scenes().ActiveSceneName(), entry.second) << entry.first;
        RunUntil(at + 0.8);
        EXPECT_EQ(session->Get().Scenes().ActiveSceneName(), "Samples") << "back from " << entry.second;
        at += 1.0;
    }

    // The back key goes back from a sample, and leaves the application from the menu.
    auto back = [&] {
        runtime::Input::Key(runtime::Input::kKeyBack, true);
        session->Frames(1);
        runtime::Input::Key(runtime::Input::kKeyBack, false);
        session->Frames(1);
    };
    // The quit state is static and outlives the session. It is cleared here so that earlier
    // requests don't count, and again at the end for the tests that follow.
    runtime::Application::ClearQuit();
    session->Get().Scenes().LoadScene("SampleUpgrades");
    session->Frames(2);
    back();
    session->Frames(1);
    EXPECT_EQ(session->Get().Scenes().ActiveSceneName(), "Samples");
    // Inside a sample the key is used up by going back to the menu. A request to leave appears
    // only after the press in the menu itself.
    EXPECT_FALSE(runtime::Application::SystemBackRequested());
    back();
    EXPECT_TRUE(runtime::Application::SystemBackRequested());
    runtime::Application::ClearQuit();
    ExpectNoErrors();
}

TEST_F(SamplesTest, CoinsCountUpRefuseOverdraftsAndSave) {
    Play("SampleCoins", "coins.input");
    RunUntil(0.3);
    EXPECT_EQ(Label("CoinsText"), "100");
    EXPECT_EQ(Label("ExactText"), "100 coins saved");

    // The exact total changes at once, the abbreviated label counts up to it.
    RunUntil(0.9);
    EXPECT_EQ(Label("ExactText"), "1100 coins saved");
    // The label shows neither its old nor its final text, which proves that it is caught in the
    // middle of counting.
    EXPECT_NE(Label("CoinsText"), "100");
    EXPECT_NE(Label("CoinsText"), "1.1K");
    RunUntil(1.9);
    EXPECT_EQ(Label("CoinsText"), "1.1K");
    EXPECT_EQ(Label("Message"), "+1000 coins");

    RunUntil(2.2);
    EXPECT_EQ(Label("Message"), "Refused: 5000 needed, 1100 in the purse");
    // The refused purchase of 5000 leaves the saved 1100 untouched.
    EXPECT_EQ(Saved("samples_money", "totalMoney"), 1100);
    // A loss shows at once.
    RunUntil(2.6);
    // 1050 falls halfway between two one-decimal values in thousands, so the expected text comes
    // from the same formatter and does not depend on how it rounds.
    EXPECT_EQ(Label("CoinsText"), Engine::Normalization::NormalizeScore(1050.f, "0.0"));
    RunUntil(3.9);
    EXPECT_EQ(Label("Message"), "Refused: 5000 needed, 1060 in the purse");
    EXPECT_EQ(Saved("samples_money", "totalMoney"), 1060);
    EXPECT_EQ(SavedFiles(), (std::vector<std::string>{"samples_money.json", "samples_money.json.bak"}))
        << "the game's own saves are left alone";
    ExpectNoErrors();

    // Starts again on the same folder without a script, so the 1060 can only come from the saved
    // file.
    Play("SampleCoins");
    EXPECT_EQ(Label("ExactText"), "1060 coins saved");
}

TEST_F(SamplesTest, CameraButtonsBlendTaggedViews) {
    Play("SampleCameras", "cameras.input");
    auto cameras = Engine::DI::DIContainer::AsSingle<Engine::IVirtualCamerasManager>();
    ASSERT_TRUE(cameras);
    auto* brain = session->Get().GetSubsystem<runtime::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    // Looks the view up by tag on each call and returns its virtual camera, whose transform is the
    // place the main camera should reach.
    auto view = [&](const std::string& tag) { return cameras->FindCameraView(tag)->virtualCamera(); };
    runtime::Transform& main = runtime::Camera::Main()->GetTransform();
    // Passes only when the main camera has arrived at the view, within a thousandth of a unit, so
    // it is called at moments without a blend.
    auto expectAt = [&](const std::string& tag) {
        glm::vec3 expected = view(tag)->GetTransform().GetPosition();
        EXPECT_NEAR(glm::distance(main.GetPosition(), expected), 0.f, 1e-3f) << tag;
    };

    RunUntil(0.3);
    EXPECT_EQ(cameras->GetCurrentCameraView()->tag(), "Default");
    expectAt("Default");

    // The manager's current view, the active objects and the brain's camera switch at once, while
    // the picture is still on its way. That is why the position is checked only after the blend.
    RunUntil(0.8);
    EXPECT_EQ(cameras->GetCurrentCameraView()->tag(), "Top");
    EXPECT_TRUE(view("Top")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view("Default")->GetGameObject().ActiveSelf());
    EXPECT_EQ(brain->ActiveCamera(), view("Top"));
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(Label("ViewText"), "View: Top (blending)");
    RunUntil(2.2);
    EXPECT_FALSE(brain->IsBlending());
    expectAt("Top");
    EXPECT_EQ(Label("ViewText"), "View: Top");

    // Back to the default view in the middle of the blend to the side view.
    RunUntil(2.8);
    EXPECT_EQ(brain->ActiveCamera(), view("Side"));
    // By 4.5 the interrupted blend has run out, and the camera must stand exactly at the default
    // view with no remainder of the side view.
    RunUntil(4.5);
    EXPECT_EQ(brain->ActiveCamera(), view("Default"));
    EXPECT_FALSE(view("Side")->GetGameObject().ActiveSelf());
    expectAt("Default");
    ExpectNoErrors();
}

TEST_F(SamplesTest, DragsMoveBoxesUiPressesDoNot) {
    Play("SampleDragging", "dragging.input");
    auto* dragger = session->Get().FindObjectOfType<Main::Samples::GroundDragger>();
    ASSERT_NE(dragger, nullptr);
    auto position = [&](const std::string& name) { return Find(name)->GetTransform().GetPosition(); };
    // Copies of the starting positions, taken before a gesture moves anything. The reset at the
    // end is compared with them.
    const glm::vec3 red = position("RedBox"), blue = position("BlueBox"), yellow = position("YellowBox");
    // The script presses where the boxes stand at 1080x1920; a new framing needs new points.
    for (auto [box, x, y] : {std::tuple{red, 303.f, 752.f}, {blue, 540.f, 945.f}, {yellow, 777.f, 752.f}}) {
        glm::vec3 shown = runtime::Camera::Main()->WorldToScreenPoint(box);
        // A box within 30 pixels of its scripted point is still hit. This stops the test early
        // with a clear hint, where a missed press would otherwise look like broken dragging.
        ASSERT_LT(glm::distance(glm::vec2(shown), glm::vec2(x, y)), 30.f) << "update dragging.input";
    }
    // Where the pointer's ray crosses the ground, by the framework's own cross ray.
    Engine::CrossRay ground(runtime::Camera::Main(), Engine::NormalAxis::Horizontal, 0.f);
    // Turns a screen point into its place on the horizontal plane at height 0, so expected moves
    // follow from the camera and not from fixed world numbers.
    auto onGround = [&](float x, float y) {
        glm::vec3 hit;
        EXPECT_TRUE(ground.ThrowRaycast({x, y, 0.f}, hit));
        return hit;
    };

    // The script is in the middle of the first drag here, with the red box held.
    RunUntil(0.75);
    EXPECT_EQ(dragger->dragged(), Find("RedBox")->GetComponent<Main::Samples::Draggable>());
    EXPECT_GT(position("RedBox").y, red.y) << "held boxes are lifted";
    RunUntil(1.2);
    EXPECT_EQ(dragger->dragged(), nullptr);
    // The box shifts by the distance the pointer covered on the ground, from (303, 752) to (260,
    // 1100). It keeps its offset from the pointer and does not jump under it.
    glm::vec3 moved = red + onGround(260, 1100) - onGround(303, 752);
    EXPECT_NEAR(position("RedBox").x, moved.x, 1e-3f);
    EXPECT_NEAR(position("RedBox").z, moved.z, 1e-3f);
    EXPECT_FLOAT_EQ(position("RedBox").y, red.y);
    EXPECT_GE(dragger->dragSteps(), 3);
    EXPECT_EQ(dragger->clicks(), 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the coordinates open.
    EXPECT_EQ(Label("StatusText").rfind("Red box set down at (", 0), 0u) << Label("StatusText");

    RunUntil(2.0);
    EXPECT_EQ(position("BlueBox"), blue) << "a wiggle under the minimum step is no drag";
    // A gesture too small for a drag ends as a click, which the status line reports with its
    // screen point.
    EXPECT_EQ(dragger->clicks(), 1);
    EXPECT_EQ(Label("StatusText"), "Click at 540, 945 (a tap, not a drag)");

    RunUntil(3.4);
    EXPECT_EQ(position("YellowBox"), yellow) << "a drag that began on the panel";
    // The text is still that of the earlier click, so the press on the panel reached neither
    // dragging nor clicking.
    EXPECT_EQ(Label("StatusText"), "Click at 540, 945 (a tap, not a drag)") << "the panel started no gesture";
    EXPECT_EQ(dragger->clicks(), 1);

    RunUntil(4.0);
    // The drag leads further than the area allows, and the x coordinate stops at the limit of 3.5.
    EXPECT_FLOAT_EQ(position("YellowBox").x, 3.5f) << "kept inside the play area";

    RunUntil(4.8);
    EXPECT_EQ(position("RedBox"), red);
    EXPECT_EQ(position("YellowBox"), yellow);
    EXPECT_EQ(dragger->clicks(), 1) << "a tap on a button is no click of the pump";
    EXPECT_EQ(Label("StatusText"), "Back to the start");
    ExpectNoErrors();
}

TEST_F(SamplesTest, UpgradesPayCurvePricesAndSaveTheLevel) {
    Play("SampleUpgrades", "upgrades.input");
    // The button shows the price of the next step: 35 at level 1, 65 at level 3 and 80 at level 4.
    RunUntil(0.3);
    EXPECT_EQ(Label("LevelText"), "Level 1: wood");
    EXPECT_EQ(Label("UpgradeButtonLabel"), "UPGRADE  35");

    RunUntil(1.7);
    EXPECT_EQ(Label("LevelText"), "Level 3: wood");
    // With 15 coins saved and 65 needed the upgrade is refused, and both level and coins stay as
    // they are.
    EXPECT_EQ(Label("Message"), "Not enough coins: 65 needed");
    EXPECT_EQ(Saved("samples_upgrades", "Level"), 3);
    EXPECT_EQ(Saved("samples_money", "totalMoney"), 15);

    RunUntil(2.8);
    EXPECT_EQ(Label("LevelText"), "Level 4: stone");
    EXPECT_EQ(Label("UpgradeButtonLabel"), "UPGRADE  80");
    EXPECT_EQ(Saved("samples_upgrades", "Level"), 4);
    // 15 coins plus a net gain of 100, less the price of 65, leaves 50.
    EXPECT_EQ(Saved("samples_money", "totalMoney"), 50);
    EXPECT_NE(Find("StoneModel"), nullptr);
    EXPECT_EQ(Find("WoodModel"), nullptr) << "one model per stage is shown";
    // The height is read from the same balance asset that the sample uses, so retuning the curve
    // does not break the test.
    auto height = runtime::Assets::Load<Engine::BalanceInfo>("data/samples/TowerHeight.json");
    EXPECT_FLOAT_EQ(Find("TowerModel")->GetTransform().GetLocalScale().y, height->GetValue(4));
    EXPECT_EQ(Label("ValueText"),
              "Power 5   Height " + Engine::Normalization::Format(height->GetValue(4), "0.00"));
    ExpectNoErrors();

    // A restart without gestures shows level 4 from the saved file.
    Play("SampleUpgrades");
    EXPECT_EQ(Label("LevelText"), "Level 4: stone");
}

// The calls a service client keeps for sending, as "call payload".
template <class Client>
std::vector<std::string> Calls(Client& client) {
    std::vector<std::string> calls;
    for (const auto& event : client.Queue().Peek(10000)) calls.push_back(event.call + " " + event.payload);
    return calls;
}

// Matches part of a "call payload" line, so a check can name one field and ignore the rest. An
// empty list gives false.
bool Has(const std::vector<std::string>& calls, const std::string& part) {
    for (const std::string& call : calls)
        if (call.find(part) != std::string::npos) return true;
    return false;
}

// Progress reaches every sink, ads are paced, rewards need the end.
TEST_F(SamplesTest, ProgressAdsAndRewards) {
    Play("SampleProgress", "progress.input");
    // The later checks need the simulator's display flags, so the provider is cast to it and the
    // test stops if another provider is in use.
    auto simulator = std::dynamic_pointer_cast<apps::ADSSimulator>(apps::ADSManager::Provider());
    ASSERT_TRUE(simulator) << "the shipped settings use the simulated ad windows";
    auto* video = session->Get().FindObjectOfType<Main::Samples::RewardedVideoButton>();
    ASSERT_NE(video, nullptr);

    RunUntil(0.9);
    EXPECT_EQ(Label("ProgressText"), "Level 1 is playing: FAIL or COMPLETE it");
    RunUntil(1.8);
    // Counts matching log lines instead of asking whether one exists, because a start reported
    // twice would be a failure too.
    int starts = 0;
    for (const std::string& line : session->Lines())
        starts +=
            line.find("Progress-Event, ProgressionStatus: Started, progression: 1") != std::string::npos;
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(session->Logged("Progress-Event, ProgressionStatus: Completed, progression: 1"));
    // Finishing a level so early shows no interstitial. The one at 31.5 proves that the wait had
    // run out by then.
    EXPECT_EQ(Label("AdsText"), "No interstitial at MakeWin: too soon or none ready");
    EXPECT_EQ(Label("ProgressText"), "Press START first");
    EXPECT_FALSE(simulator->interstitialIsDisplaying());
    // Completing level 1 advances the saved level to 2, which is why the failure further down is
    // reported for progression 2.
    EXPECT_EQ(Saved("samples_progress", "Level"), 2);
    auto metrica = Calls(apps::clients::ServiceClients::AppMetrica());
    auto analytics = Calls(apps::clients::ServiceClients::GameAnalytics());
    EXPECT_TRUE(Has(metrica, R"("name":"level_start")"));
    EXPECT_TRUE(Has(metrica, R"("level_name":"Sample")"));
    EXPECT_TRUE(Has(metrica, R"("game_mode":"samples")"));
    EXPECT_TRUE(Has(metrica, R"("name":"level_finish")"));
    EXPECT_TRUE(Has(analytics, R"(progression_event {"status":"Start","progression01":"Level_1"})"));
    // The payload is left open here because the completion event carries further fields, while the
    // start event above is matched up to its closing brace.
    EXPECT_TRUE(Has(analytics, R"(progression_event {"status":"Complete","progression01":"Level_1")"));

    RunUntil(31.5);
    EXPECT_TRUE(simulator->interstitialIsDisplaying());
    EXPECT_EQ(Label("AdsText"), "Interstitial at MakeStart");
    RunUntil(32.5);
    EXPECT_FALSE(simulator->interstitialIsDisplaying());
    RunUntil(33.5);
    EXPECT_TRUE(session->Logged("Progress-Event, ProgressionStatus: Failed, progression: 2, Reason: Sample"));
    // An interstitial was on screen about two seconds earlier, so this one is refused by the same
    // pacing.
    EXPECT_EQ(Label("AdsText"), "No interstitial at MakeLose: too soon or none ready");
    EXPECT_TRUE(Has(Calls(apps::clients::ServiceClients::AppMetrica()), R"("name":"level_failed")"));

    RunUntil(34.5);
    EXPECT_TRUE(simulator->rewardsVideoIsDisplaying());
    RunUntil(35.5);
    EXPECT_FALSE(simulator->rewardsVideoIsDisplaying());
    EXPECT_EQ(video->rewards(), 0) << "closed before the end";
    // The money file does not exist yet, and -1 is the default of the lookup.
    EXPECT_EQ(Saved("samples_money", "totalMoney"), -1) << "no coin change yet";
    RunUntil(37.5);
    EXPECT_EQ(video->rewards(), 1);
    EXPECT_EQ(Label("VideoText"), "Reward granted: +50 coins");
    // The opening 100 coins plus the reward of 50.
    EXPECT_EQ(Saved("samples_money", "totalMoney"), 150);
    EXPECT_TRUE(Has(Calls(apps::clients::ServiceClients::AppMetrica()), R"("result":"watched")"));

    RunUntil(38.5);
    EXPECT_TRUE(simulator->bannerIsDisplaying());
    EXPECT_EQ(Label("BannerButtonLabel"), "HIDE BANNER");

    // A video still on screen when its scene goes: the banner goes with the scene, the reward stays.
    RunUntil(39.5);
    // The rest depends on a video being open at the moment of the scene change, so a missing one
    // ends the test here.
    ASSERT_TRUE(simulator->rewardsVideoIsDisplaying());
    // The video button belongs to the scene being left, so from here on the checks use the
    // simulator and the save file and not its pointer.
    session->Get().Scenes().LoadScene("Samples");
    RunUntil(40.5);
    EXPECT_FALSE(simulator->bannerIsDisplaying());
    EXPECT_TRUE(simulator->rewardsVideoIsDisplaying());
    RunUntil(41.5);
    EXPECT_FALSE(simulator->rewardsVideoIsDisplaying());
    // 150 coins plus a third video's 50: the reward is paid although the button that asked for it
    // is gone.
    EXPECT_EQ(Saved("samples_money", "totalMoney"), 200);
    ExpectNoErrors();
}

}  // namespace
