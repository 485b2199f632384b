/*
 * Projects the dead runner's rigid bodies through the main camera and compares the resulting
 * screen points with the screen's bounds and the lose card's rectangle. Each level gets its own
 * session and data folder, and the checks wait until the panel is up, since both the camera and
 * the bodies may still move before that.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>

#include "game/gameplay/Player.h"
#include "game/ui/PanelLose.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransform.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// Every level lost by pressing only START: when the lose panel shows, the fallen runner lies on
// screen and not behind the panel's card.
TEST(LoseScreen, TheFallenRunnerIsInViewOnEveryLevel) {
    const int total = ShippedLevels();
    for (int level = 0; level < total; ++level) {
        testing_support::TempDir data;
        LevelSession session(data.Path(), level);
        session.UseScript("0.5 tap-ui StartButton\n", "start only");
        session.Begin();
        session.RunUntilLevelEnds(20.0);
        ASSERT_TRUE(session.Logged("ProgressionStatus: Failed")) << level;
        // At 60 frames a second 150 frames are 2.5 s, half a second more than the panel needs.
        session.Frames(150);  // the lose panel shows 2 s after the failure
        auto* lose = session.Get().FindObjectOfType<Main::UI::PanelLose>();
        // A failed assertion leaves the whole test, so the levels after this one are not played.
        ASSERT_TRUE(lose != nullptr && lose->isVisible()) << level;
        auto* card = lose->GetGameObject().FindChild("Card")->GetComponent<runtime::RectTransform>();
        glm::vec2 cardTop, cardBottom;
        // Fills both corners: cardTop holds the smaller x and y, cardBottom the larger, as the
        // comparison below expects.
        card->GetScreenRect(cardTop, cardBottom);
        auto* runner = session.Get().FindObjectOfType<Player>();
        runtime::Camera* camera = runtime::Camera::Main();
        ASSERT_TRUE(runner != nullptr && camera != nullptr);
        EXPECT_TRUE(runner->isDead()) << level;
        for (const auto& body : runner->rigidbodies()) {
            glm::vec3 at = camera->WorldToScreenPoint(body->GetPosition());
            std::string where = "level " + std::to_string(level) + ", " + body->GetGameObject().GetName() +
                                " at " + std::to_string(at.x) + ", " + std::to_string(at.y);
            // A point behind the camera can still project to x and y inside the screen, so depth
            // is checked as well.
            EXPECT_GT(at.z, 0.f) << where;
            EXPECT_TRUE(at.x >= 0.f && at.x <= runtime::Screen::Width()) << where;
            EXPECT_TRUE(at.y >= 0.f && at.y <= runtime::Screen::Height()) << where;
            // Strict comparisons: a body exactly on the card's edge still counts as visible.
            EXPECT_FALSE(at.x > cardTop.x && at.x < cardBottom.x && at.y > cardTop.y && at.y < cardBottom.y)
                << where << " is behind the lose card";
        }
        EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
    }
}

}  // namespace
}  // namespace levels_test
