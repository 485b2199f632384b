/*
 * Checks that the start menu doesn't cover the things a player is told about on the first three
 * levels. For each screen size and level a fresh session runs a few frames, HintedPoints gathers
 * world positions from the scene, and the main camera projects them to the screen. Each projected
 * point is then tested against the rectangles of the menu header and the start button.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransform.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// The world points of what the first levels' hints talk about: rope anchors and posts, every
// particle of every rope, boxes, end points, enemies and the runner's body parts.
std::vector<std::pair<std::string, glm::vec3>> HintedPoints(runtime::Engine& engine) {
    std::vector<std::pair<std::string, glm::vec3>> points;
    // Takes the common base class, so one lambda serves the four component types below; it records
    // the object's origin, not its outline.
    auto add = [&points](runtime::Component* each) {
        points.emplace_back(each->GetGameObject().GetName(), each->GetTransform().GetPosition());
    };
    for (auto* each : engine.FindObjectsOfType<RopeObstacle>()) add(each);
    for (auto* each : engine.FindObjectsOfType<ControllBox>()) add(each);
    for (auto* each : engine.FindObjectsOfType<EndPoint>()) add(each);
    for (auto* each : engine.FindObjectsOfType<main::Enemy>()) add(each);
    for (auto* runner : engine.FindObjectsOfType<Player>())
        for (const auto& body : runner->rigidbodies())
            points.emplace_back("runner's " + body->GetGameObject().GetName(), body->GetPosition());
    // Ropes are taken particle by particle, because the middle of a rope can pass under a button
    // while both its ends are clear of it.
    for (auto* rope : engine.FindObjectsOfType<runtime::Rope>())
        for (const glm::vec3& particle : rope->GetParticlePositions())
            points.emplace_back(rope->GetGameObject().GetName() + " particle", particle);
    return points;
}

TEST(FirstScreen, TheMenuLeavesWhatTheHintNamesInView) {
    // Width to height 9:16, the taller 9:20 and the squatter 3:4, which frame the same scene
    // differently.
    const glm::ivec2 screens[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}};
    for (glm::ivec2 screen : screens) {
        for (int level = 0; level < 3; ++level) {
            testing_support::TempDir data;
            LevelSession session(data.Path(), level);
            // Set before Begin, so the level's start and the five frames after it already run at
            // this size.
            runtime::Screen::SetSize(screen.x, screen.y);
            session.Begin();
            session.Frames(5);
            const std::string label =
                std::to_string(screen.x) + "x" + std::to_string(screen.y) + " level " + std::to_string(level);
            runtime::Camera* camera = runtime::Camera::Main();
            ASSERT_NE(camera, nullptr);
            auto points = HintedPoints(session.Get());
            // Guards against an empty pass: with no points found, the loops below would check
            // nothing and succeed.
            EXPECT_GT(points.size(), 10u) << label;
            for (const char* cover : {"MenuHeader", "StartButton"}) {
                runtime::GameObject* object = session.Get().FindGameObject(cover);
                ASSERT_NE(object, nullptr) << label << ": " << cover;
                glm::vec2 topLeft, bottomRight;
                object->GetComponent<runtime::RectTransform>()->GetScreenRect(topLeft, bottomRight);
                for (const auto& [name, world] : points) {
                    glm::vec3 at = camera->WorldToScreenPoint(world);
                    // Screen y grows downwards here, from topLeft to bottomRight. The comparisons
                    // are strict, so a point exactly on the edge of a cover counts as visible.
                    EXPECT_FALSE(at.x > topLeft.x && at.x < bottomRight.x && at.y > topLeft.y &&
                                 at.y < bottomRight.y)
                        << label << ": " << name << " at " << at.x << ", " << at.y << " is under " << cover;
                }
            }
            // The message is evaluated only when the expectation fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(session.Errors().empty()) << label << ": " << session.Errors().front();
        }
    }
    // The screen size is static state shared with later tests in the same process, so it is set
    // back to 1080 by 1920.
    runtime::Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace levels_test
