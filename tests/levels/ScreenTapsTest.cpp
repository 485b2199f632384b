#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <iterator>
#include <optional>
#include <string>

#include "game/GameManager.h"
#include "game/gameplay/ControllBox.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/TapLayers.h"
#include "game/gameplay/TapTargets.h"
#include "game/ui/BackKey.h"
#include "runtime/app/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// Taps a player makes on the screens around a level, at 1080 x 1920. START moves with the menu card
// to stay off the level, so taps meant for it are aimed at it by name.
class ScreenTaps : public ::testing::Test {
protected:
    // Plays a script from the menu of a fresh save (the first level) for the given seconds.
    void Play(const std::string& script, double seconds, int level = -1) {
        session.reset();
        session = std::make_unique<LevelSession>(data.Path(), level);
        session->UseScript(script, "taps");
        session->Begin();
        session->RunUntil(seconds);
        ASSERT_EQ(session->ScriptError(), "");
    }
    bool Shown(const std::string& name) { return session->Get().FindGameObject(name) != nullptr; }

    testing_support::TempDir data;
    std::unique_ptr<LevelSession> session;
};

TEST_F(ScreenTaps, BannerTouchDoesNotSwallowTheNextTap) {
    // The banner strip is the bottom 80 pixels; touching it does nothing, and the next tap counts.
    Play("0.3 tap-at 540 1900\n0.6 tap-ui StartButton\n", 1.0);
    EXPECT_TRUE(GameManager::isStarted());

    // The same in play: a banner touch before the winning taps keeps the win.
    std::string win = SourceText("tests/levels/level_0.win");
    Play("0.5 tap-ui StartButton\n0.9 tap-at 300 1880\n" + win.substr(win.find('\n', win.find("StartButton")) + 1), 16.0);
    EXPECT_TRUE(session->Logged("ProgressionStatus: Completed"));
}

TEST_F(ScreenTaps, OpenModalPanelTakesTheTapsBeneathIt) {
    struct Case {
        const char* open;
        const char* close;
        const char* shown;
    };
    for (const Case& panel : {Case{"SettingsButton", "SettingsCloseButton", "SettingsCard"},
                              Case{"StoreButton", "StoreCloseButton", "StoreCard"}}) {
        // START under the dimmed screen, then the dimmed screen itself.
        Play(std::string("0.5 tap-ui ") + panel.open + "\n1.0 tap-ui StartButton\n1.4 tap-at 20 1800\n", 2.0);
        EXPECT_FALSE(GameManager::isStarted()) << panel.shown << ": START beneath was pressed";
        EXPECT_TRUE(Shown(panel.shown)) << panel.shown << ": a tap on the dimmed screen keeps it open";

        Play(std::string("0.5 tap-ui ") + panel.open + "\n1.0 tap-ui " + panel.close + "\n1.5 tap-ui StartButton\n", 2.0);
        EXPECT_FALSE(Shown(panel.shown));
        EXPECT_TRUE(GameManager::isStarted()) << panel.shown << ": closed, START works again";

        // The back key closes it too.
        Play(std::string("0.5 tap-ui ") + panel.open + "\n", 1.0);
        session->Get().FindObjectOfType<Main::UI::BackKey>()->Press();
        EXPECT_FALSE(Shown(panel.shown));
    }
}

TEST_F(ScreenTaps, TapDuringAPanelTransitionDoesNothing) {
    // The close button, pressed two frames after the panel came up, then once it has settled.
    Play("0.5 tap-ui SettingsButton\n0.55 tap-ui SettingsCloseButton\n", 0.7);
    EXPECT_TRUE(Shown("SettingsCard"));
    Play("0.5 tap-ui SettingsButton\n0.9 tap-ui SettingsCloseButton\n", 1.1);
    EXPECT_FALSE(Shown("SettingsCard"));
}

TEST_F(ScreenTaps, DoubleTapOnNextDoesNotStart) {
    // Level 0 is won at about 8 s; its win panel shows 2 s later. The second tap of the double tap
    // lands on START of the level the first one loaded.
    Play(SourceText("tests/levels/level_0.win") + "13.0 tap-ui NextButton\n13.15 tap-ui StartButton\n", 15.0);
    EXPECT_TRUE(session->Logged("Level 'Level1' is loaded"));
    EXPECT_FALSE(GameManager::isStarted()) << "the second tap landed on START";
    EXPECT_TRUE(Shown("StartButton"));
}

TEST_F(ScreenTaps, NextLevelStartsOnDefaultView) {
    Play(SourceText("tests/levels/level_0.win") + "13.0 tap-ui NextButton\n", 12.9);
    ASSERT_TRUE(session->Logged("ProgressionStatus: Completed"));
    while (!session->Logged("Level 'Level1' is loaded")) {
        session->Frames(1);
        ASSERT_LT(runtime::Time::UnscaledTimeAsDouble(), 14.0);
    }
    runtime::GameObject* view = session->Get().FindGameObject("CM Default");
    runtime::Camera* camera = runtime::Camera::Main();
    ASSERT_TRUE(view != nullptr && camera != nullptr);
    EXPECT_LT(glm::distance(camera->GetTransform().GetPosition(), view->GetTransform().GetPosition()), 1e-3f);
    EXPECT_GT(glm::dot(camera->GetTransform().Forward(), view->GetTransform().Forward()), 0.9999f);
}

// A finger lands anywhere in a target's area, which on a tall screen reaches well past the small
// object it stands for: a pixel inside each edge of a box's area toggles the box, and a tap on the
// rope a rope obstacle holds, away from every other area, selects that rope obstacle.
TEST_F(ScreenTaps, TapsAtATargetsEdgeAndOnItsRopeLand) {
    session = std::make_unique<LevelSession>(data.Path(), 20, "1080x2400");
    session->UseScript("0.5 tap-ui StartButton\n", "start");
    session->Begin();
    session->RunUntil(0.8);
    ASSERT_TRUE(GameManager::isStarted());
    runtime::Camera* camera = runtime::Camera::Main();
    TapLayers* taps = session->Get().FindObjectOfType<TapLayers>();
    ASSERT_TRUE(camera != nullptr && taps != nullptr);
    const std::vector<TapTargets::Target> targets = TapTargets::Find(*camera, taps->MinimumSize());
    auto target = [&](const std::string& name) {
        for (const TapTargets::Target& each : targets)
            if (each.object->GetName() == name) return each;
        ADD_FAILURE() << name << " is not a tap target";
        return TapTargets::Target{};
    };
    auto tap = [&](glm::vec2 at) {
        runtime::Input::PointerDown(at);
        session->Frames(1);
        runtime::Input::PointerUp(at);
        session->Frames(1);
    };

    const TapTargets::Target box = target("BoxA");
    ASSERT_NE(box.object, nullptr);
    EXPECT_GE(box.area.Size().x, taps->MinimumSize() - 0.01f);
    EXPECT_LT(box.collider.Size().x, box.area.Size().x) << "the box is drawn larger than a finger: no edge to test";
    auto* boxA = box.object->GetComponent<ControllBox>();
    const glm::vec2 middle = (box.area.min + box.area.max) * 0.5f;
    const glm::vec2 edges[] = {{box.area.min.x + 1.f, middle.y},
                               {box.area.max.x - 1.f, middle.y},
                               {middle.x, box.area.min.y + 1.f},
                               {middle.x, box.area.max.y - 1.f}};
    for (size_t i = 0; i < std::size(edges); ++i) {
        ASSERT_EQ(TapTargets::Pick(targets, edges[i]), box.object) << "edge " << i;
        tap(edges[i]);
        EXPECT_EQ(boxA->isActivated, i % 2 == 0) << "edge " << i;
    }

    const TapTargets::Target rope = target("RopeA");
    ASSERT_NE(rope.object, nullptr);
    std::optional<glm::vec2> onRope;
    for (glm::vec2 point : rope.rope) {
        bool alone = !rope.area.Contains(point);
        for (const TapTargets::Target& other : targets)
            if (other.object != rope.object && other.Holds(point)) alone = false;
        if (alone) onRope = point;
    }
    ASSERT_TRUE(onRope.has_value()) << "RopeA's rope lies wholly under other targets";
    tap(*onRope);
    EXPECT_TRUE(rope.object->GetComponent<RopeObstacle>()->isActivated);
}

}  // namespace
}  // namespace levels_test
