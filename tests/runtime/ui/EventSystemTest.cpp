/*
 * Feeds pointer events into a small scene and checks who gets them: a button, the interface
 * without a click, or a collider in the world. The floor lies behind the start button on screen,
 * so a press that leaks through the interface shows up as a floor tap. Input calls take effect
 * when the engine next runs a frame, so frames are stepped after them. The outcome is read from
 * counters: clicks for both buttons together, and taps for each collider.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "runtime/input/Input.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/UiMethods.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

// Counts world taps and calls made by name separately, so that a test of one cannot be satisfied
// by the other.
class TapCounter : public Component {
public:
    void OnTap() override { ++taps; }
    void Bound() { ++bound; }
    int taps = 0;
    int bound = 0;
};

// A camera looking at a box collider, with a canvas holding one button over the lower screen
// and a second, non-interactable button; 1080 x 1920 screen.
class PointerRouting : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        events = &EventSystem::Install(engine.Get());
        auto cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>().get();
        // From here the camera looks along +z at the origin, which puts the crate at the screen
        // centre, (540, 960).
        cameraObject->GetTransform().SetPosition({0.f, 0.f, -10.f});

        auto boxObject = GameObject::Create("Crate");
        boxObject->AddComponent<BoxCollider>()->SetSize({2.f, 2.f, 2.f});
        box = boxObject->AddComponent<TapCounter>().get();
        auto floorObject = GameObject::Create("Floor");  // under the button, below the crate
        floorObject->AddComponent<BoxCollider>()->SetSize({40.f, 1.f, 1.f});
        floorObject->GetTransform().SetPosition({0.f, -4.f, 0.f});
        floor = floorObject->AddComponent<TapCounter>().get();

        auto canvas = ui_test::MakeCanvas();
        // The position is the lower left corner in canvas units, so the centre is (540, 200) from
        // the bottom, or y = 1720 counted from the top of the screen.
        auto startObject = ui_test::MakeImage(*canvas, "StartButton", {340.f, 100.f}, {400.f, 200.f});
        start = startObject->AddComponent<Button>().get();
        start->AddListener([this] { ++clicks; });
        auto lockedObject = ui_test::MakeImage(*canvas, "Locked", {0.f, 1700.f}, {200.f, 200.f});
        locked = lockedObject->AddComponent<Button>().get();
        locked->SetInteractable(false);
        // Shares the counter with the start button, so a click that slips through the locked one
        // is noticed as well.
        locked->AddListener([this] { ++clicks; });
        engine.Load({cameraObject, boxObject, floorObject, canvas});
        // A fresh scene's interface takes presses once the load's hold-off is over.
        while (events->UiPressesHeldOff()) engine.Frames(1);
    }

    // Press and release get a frame each, so they arrive as two separate events. Different points
    // imitate a finger that slides away before lifting.
    void Tap(glm::vec2 at, glm::vec2 releaseAt) {
        Input::PointerDown(at);
        engine.Frames(1);
        Input::PointerUp(releaseAt);
        engine.Frames(1);
    }

    testing_support::TestEngine engine;
    // These pointers own nothing: SetUp's shared pointers are gone when a test runs, and the
    // loaded scene keeps the objects alive.
    EventSystem* events = nullptr;
    Camera* camera = nullptr;
    TapCounter* box = nullptr;
    TapCounter* floor = nullptr;
    Button* start = nullptr;
    Button* locked = nullptr;
    int clicks = 0;
};

TEST_F(PointerRouting, ButtonClickIsNoWorldTap) {
    glm::vec2 button = *events->ButtonScreenPoint("StartButton");
    EXPECT_FLOAT_EQ(button.x, 540.f);
    EXPECT_FLOAT_EQ(button.y, 1920.f - 200.f);
    // The floor's collider lies under the button on screen.
    glm::vec3 floorOnScreen = camera->WorldToScreenPoint({0.f, -4.f, 0.f});
    // Guards the set-up: if the floor were far from the button, the zero floor taps below would
    // prove nothing.
    ASSERT_LT(std::abs(floorOnScreen.y - button.y), 200.f);

    Tap(button, button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(floor->taps, 0);
    EXPECT_EQ(events->WorldTaps(), 0);
}

TEST_F(PointerRouting, ReleaseAwayOrDisabledNoClick) {
    glm::vec2 button = *events->ButtonScreenPoint("StartButton");
    // The button covers y from 1620 to 1820, so a release at 600 is well outside it.
    Tap(button, {540.f, 600.f});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(start->IsPressed());

    glm::vec2 disabled = *events->ButtonScreenPoint("Locked");
    Tap(disabled, disabled);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(floor->taps + box->taps, 0);  // still a press on the interface
}

TEST_F(PointerRouting, HoldOffSparesTheScene) {
    glm::vec2 button = *events->ButtonScreenPoint("StartButton");
    glm::vec3 crate = camera->WorldToScreenPoint({0.f, 0.f, 0.f});
    events->HoldOffUiPresses(0.5f);
    events->HoldOffUiPresses(0.1f);  // a shorter hold-off does not cut the running one
    Tap(button, button);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(floor->taps, 0) << "the press went to the interface, not through it";
    // The hold-off is still running here, yet the crate reacts, because only presses on the
    // interface are held back.
    Tap({crate.x, crate.y}, {crate.x, crate.y});
    EXPECT_EQ(box->taps, 1);
    // With the four frames of the two taps this makes 34, just over the half second of the longer
    // hold-off.
    engine.Frames(30);
    EXPECT_FALSE(events->UiPressesHeldOff());
    Tap(button, button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, CanceledPressGivesNoClick) {
    glm::vec2 button = *events->ButtonScreenPoint("StartButton");
    Input::PointerDown(button);
    engine.Frames(1);
    EXPECT_TRUE(start->IsPressed());
    Input::PointerCancel();
    engine.Frames(1);
    EXPECT_FALSE(start->IsPressed());
    // The press was already dropped by the cancel, so this release has nothing to finish and must
    // not count as a click.
    Input::PointerUp(button);  // a late release of the lost press
    engine.Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouting, ColliderPressCallsTapOnce) {
    glm::vec3 onScreen = camera->WorldToScreenPoint({0.f, 0.f, 0.f});
    EXPECT_NEAR(onScreen.x, 540.f, 0.5f);
    EXPECT_NEAR(onScreen.y, 960.f, 0.5f);
    Input::PointerDown({onScreen.x, onScreen.y});
    engine.Frames(1);
    EXPECT_EQ(box->taps, 1);
    engine.Frames(2);  // held: no repeat
    Input::PointerUp({onScreen.x, onScreen.y});
    engine.Frames(1);
    EXPECT_EQ(box->taps, 1);
    EXPECT_EQ(floor->taps, 0);

    Tap({50.f, 300.f}, {50.f, 300.f});  // empty sky
    // The sum is still the one crate tap from before; the press on empty sky added nothing.
    EXPECT_EQ(box->taps + floor->taps, 1);
}

TEST_F(PointerRouting, ScriptedTapsFindTargetsByName) {
    ScriptedInput script(ScriptedInput::Parse("0.0 tap-ui StartButton\n0.1 tap Crate\n", "taps.txt"));
    script.Attach(engine.Get());
    // 20 frames are a third of a second, enough for both the entry at 0.0 and the one at 0.1.
    engine.Frames(20);
    EXPECT_FALSE(script.Failed()) << script.Error();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box->taps, 1);

    // Lookups give no point for an unknown name, nor for an object of the wrong kind: the crate
    // has a collider but no button.
    EXPECT_FALSE(events->ColliderScreenPoint("Nobody"));
    EXPECT_FALSE(events->ButtonScreenPoint("Crate"));
    camera->GetTransform().SetPosition({0.f, 0.f, 10.f});  // the crate is now behind the camera
    EXPECT_FALSE(events->ColliderScreenPoint("Crate"));
}

// The tap lands on the visible part of a partly hidden collider.
TEST_F(PointerRouting, ScriptedTapsFindVisiblePart) {
    auto shield = GameObject::Create("Shield");
    shield->AddComponent<BoxCollider>();
    shield->GetTransform().SetPosition({0.f, 0.f, -3.f});  // hides the crate's centre
    auto* shieldTaps = shield->AddComponent<TapCounter>().get();
    engine.Get().Scenes().ActiveScene()->AddRoot(shield);
    engine.Frames(2);
    glm::vec2 at = *events->ColliderScreenPoint("Crate");
    // The centre is covered by the shield, so a point less than a pixel from it would mean that
    // the search ignored what lies in front.
    EXPECT_GT(glm::length(at - glm::vec2(540.f, 960.f)), 1.f);
    Tap(at, at);
    EXPECT_EQ(box->taps, 1);
    EXPECT_EQ(shieldTaps->taps, 0);
}

TEST_F(PointerRouting, FileBindingsCallMethodsByName) {
    // Ties the name to a member function of one component type; Invoke then reports whether the
    // object could answer to that name.
    UiMethods::Register<TapCounter>("Bound", &TapCounter::Bound);
    EXPECT_TRUE(UiMethods::Invoke(box->GetGameObject(), "Bound"));
    EXPECT_EQ(box->bound, 1);
    EXPECT_FALSE(UiMethods::Invoke(box->GetGameObject(), "Missing"));
}

TEST_F(PointerRouting, RaycasterReturnsTopMostTargetsFirst) {
    auto& canvas = *start->GetGameObject().GetParent();
    auto over = ui_test::MakeImage(canvas, "Overlay", {300.f, 50.f}, {500.f, 300.f});
    auto ghost = ui_test::MakeImage(canvas, "Ghost", {300.f, 50.f}, {500.f, 300.f});
    // The ghost has the same rect as the overlay and was added after it, so it would be a third
    // hit if it were still a raycast target.
    ghost->GetComponent<Image>()->SetRaycastTarget(false);
    std::vector<RaycastResult> hits = events->RaycastAll({540.f, 1720.f});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, over.get());
    EXPECT_EQ(hits[1].gameObject, &start->GetGameObject());
    // The overlay takes the press: the button under it is not clicked.
    Tap({540.f, 1720.f}, {540.f, 1720.f});
    EXPECT_EQ(clicks, 0);
    over->SetActive(false);
    EXPECT_EQ(events->RaycastAll({540.f, 1720.f}).size(), 1u);
}

}  // namespace
