/*
 * Checks the visual motion of UI elements: drawing scale and alpha, fades, and the dip of a
 * pressed button. The fixture loads a canvas with a panel and a button, and the tests step the
 * engine frame by frame where motion is involved. Results are read in two ways, from the
 * components' own values and from the vertices the event system puts into a draw list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/input/Input.h"
#include "runtime/render/DrawList2D.h"
#include "runtime/time/Time.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/UiFade.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

// A 400 x 200 panel centred at (540, 1720) on a 1080 x 1920 screen, holding a button that fills it.
class UiMotion : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        events = &EventSystem::Install(engine.Get());
        auto canvas = ui_test::MakeCanvas();
        panel = ui_test::MakeImage(*canvas, "Panel", {540.f, 200.f}, {400.f, 200.f});
        // Moves the anchored point from the corner to the middle, so the panel spans 340 to 740
        // across, and its centre 200 above the bottom lies at 1720 from the top.
        panel->GetComponent<RectTransform>()->pivot = glm::vec2(0.5f);
        auto buttonObject = GameObject::Create("Button");
        auto rect = buttonObject->AddComponent<RectTransform>();
        rect->anchorMin = glm::vec2(0.f);
        rect->anchorMax = glm::vec2(1.f);
        rect->sizeDelta = glm::vec2(0.f);
        buttonObject->AddComponent<Image>();
        button = buttonObject->AddComponent<Button>().get();
        buttonObject->SetParent(panel.get(), false);
        engine.Load({canvas});
        while (events->UiPressesHeldOff()) engine.Frames(1);
    }
    // The time scale is global, so the zero set by one test must not reach the next.
    void TearDown() override { Time::SetTimeScale(1.f); }

    // The horizontal extent and alpha of the n-th quad drawn.
    struct Quad {
        float left, right, alpha;
    };
    Quad Drawn(size_t n) {
        DrawList2D list;
        events->BuildDrawList(list);
        const auto& v = list.Vertices();
        // Quads take four vertices each, the first two giving the left and right ends; quad 1, the
        // button, therefore starts at vertex 4.
        return {v[n * 4].position.x, v[n * 4 + 1].position.x, v[n * 4].color.a};
    }
    float PanelScale() const { return panel->GetComponent<RectTransform>()->DrawScale(); }

    testing_support::TestEngine engine;
    EventSystem* events = nullptr;
    std::shared_ptr<GameObject> panel;
    Button* button = nullptr;
};

TEST_F(UiMotion, DrawScaleAndAlphaSpareHits) {
    panel->GetComponent<RectTransform>()->SetDrawScale(0.5f);
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    button->GetGameObject().GetComponent<RectTransform>()->SetDrawScale(0.5f);
    const Quad own = Drawn(0), inner = Drawn(1);
    // The panel is drawn at half of its 400, 200 wide around 540. The button gets 0.5 * 0.5 of the
    // same width, so 100.
    EXPECT_FLOAT_EQ(own.left, 440.f);
    EXPECT_FLOAT_EQ(own.right, 640.f);
    EXPECT_FLOAT_EQ(own.alpha, 0.5f);
    EXPECT_FLOAT_EQ(inner.left, 490.f) << "scales multiply down the tree, about each pivot";
    EXPECT_FLOAT_EQ(inner.right, 590.f);
    EXPECT_FLOAT_EQ(inner.alpha, 0.5f);
    const auto hits = events->RaycastAll({350.f, 1720.f});
    ASSERT_FALSE(hits.empty()) << "hits keep the unscaled rectangle";
    EXPECT_EQ(hits.front().gameObject, &button->GetGameObject());
}

TEST_F(UiMotion, FadeInOnRealTimeEndsWhole) {
    // Scaled time stands still, so the fade can finish only if it runs on real time.
    Time::SetTimeScale(0.f);
    UiFade::In(*panel, 0.25f, 0.8f);
    engine.Frames(1);
    const Quad first = Drawn(0);
    EXPECT_LT(first.alpha, 0.3f);
    EXPECT_LT(first.right - first.left, 400.f);
    engine.Frames(15);
    EXPECT_EQ(panel->GetComponent<CanvasGroup>()->GetAlpha(), 1.f);
    EXPECT_EQ(PanelScale(), 1.f);
    EXPECT_EQ(TweenManager::Ensure(engine.Get()).ActiveCount(), 0u);

    // Leaving while coming in: the fade stops and the object is whole again for its next show.
    UiFade::In(*panel, 0.25f, 0.8f);
    // Three frames leave the fade unfinished; the values are checked straight after Out, before a
    // frame could bring them back to 1.
    engine.Frames(3);
    UiFade::Out(*panel, 0.25f, 0.9f);
    EXPECT_EQ(panel->GetComponent<CanvasGroup>()->GetAlpha(), 1.f);
    EXPECT_EQ(PanelScale(), 1.f);
    engine.Frames(20);
    EXPECT_EQ(PanelScale(), 1.f);
    EXPECT_EQ(events->FadingOut(), 0u) << "no renderer, nothing kept to draw";
}

TEST_F(UiMotion, PressSinksAndSpringsBack) {
    const glm::vec2 centre(540.f, 1720.f);
    // A long hold and a one-frame tap must both reach the full dip, so the lowest scale is also
    // tracked after the release, when a tap may still be sinking.
    for (int heldFrames : {30, 1}) {
        Input::PointerDown(centre);
        float lowest = 1.f;
        for (int frame = 0; frame < heldFrames; ++frame) {
            engine.Frames(1);
            lowest = std::min(lowest, button->PressScale());
        }
        Input::PointerUp(centre);
        for (int frame = 0; frame < 20; ++frame) {
            engine.Frames(1);
            lowest = std::min(lowest, button->PressScale());
        }
        EXPECT_NEAR(lowest, 0.92f, 1e-4f) << heldFrames;
        EXPECT_EQ(button->PressScale(), 1.f) << heldFrames;
        EXPECT_EQ(button->GetGameObject().GetComponent<RectTransform>()->DrawScale(), 1.f);
    }
}

}  // namespace
