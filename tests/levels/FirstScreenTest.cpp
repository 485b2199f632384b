/*
 * Checks how a level looks before START is tapped: the menu's header and button must leave the
 * objects of the first levels uncovered, and the framing must not depend on where the enemies
 * happen to stand. Each check builds a LevelSession on a temporary directory of its own, begins
 * it, steps five frames so that scene and screens settle, then reads the main camera and the menu.
 * Camera, screen size and event system are reached through static calls, so they are read while
 * the session they belong to still exists.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/geometric.hpp>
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
#include "runtime/time/Random.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// The world points of what the first levels' hints talk about: rope anchors and posts, every
// particle of every rope, boxes, end points, enemies and the runner's body parts.
std::vector<std::pair<std::string, glm::vec3>> HintedPoints(runtime::Engine& engine) {
    std::vector<std::pair<std::string, glm::vec3>> points;
    // Taking the base Component lets one helper serve four unrelated types, each giving a single
    // point at its transform.
    auto add = [&points](runtime::Component* each) {
        points.emplace_back(each->GetGameObject().GetName(), each->GetTransform().GetPosition());
    };
    for (auto* each : engine.FindObjectsOfType<RopeObstacle>()) add(each);
    for (auto* each : engine.FindObjectsOfType<ControllBox>()) add(each);
    for (auto* each : engine.FindObjectsOfType<EndPoint>()) add(each);
    for (auto* each : engine.FindObjectsOfType<main::Enemy>()) add(each);
    // A runner and a rope stretch well away from their own transforms, so they give a point for
    // each body and particle, with a label that tells a failure on a particle from one on the
    // rope's anchor.
    for (auto* runner : engine.FindObjectsOfType<Player>())
        for (const auto& body : runner->rigidbodies())
            points.emplace_back("runner's " + body->GetGameObject().GetName(), body->GetPosition());
    for (auto* rope : engine.FindObjectsOfType<runtime::Rope>())
        for (const glm::vec3& particle : rope->GetParticlePositions())
            points.emplace_back(rope->GetGameObject().GetName() + " particle", particle);
    return points;
}

// Nine sessions in all, three screens by three levels. A point is tested by projecting it to the
// screen and looking whether it falls inside the rectangle of a menu element.
TEST(FirstScreen, TheMenuLeavesWhatTheHintNamesInView) {
    // Width over height is 0.5625, 0.45 and 0.75, so both a narrower and a wider shape than the
    // first are covered.
    const glm::ivec2 screens[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}};
    for (glm::ivec2 screen : screens) {
        for (int level = 0; level < 3; ++level) {
            testing_support::TempDir data;
            LevelSession session(data.Path(), level);
            // Set before Begin, so that the level's first frames already run at this size.
            runtime::Screen::SetSize(screen.x, screen.y);
            session.Begin();
            session.Frames(5);
            const std::string label =
                std::to_string(screen.x) + "x" + std::to_string(screen.y) + " level " + std::to_string(level);
            runtime::Camera* camera = runtime::Camera::Main();
            ASSERT_NE(camera, nullptr);
            auto points = HintedPoints(session.Get());
            // With few or no points the loops below would pass without checking much.
            EXPECT_GT(points.size(), 10u) << label;
            for (const char* cover : {"MenuHeader", "StartButton"}) {
                runtime::GameObject* object = session.Get().FindGameObject(cover);
                ASSERT_NE(object, nullptr) << label << ": " << cover;
                glm::vec2 topLeft, bottomRight;
                object->GetComponent<runtime::RectTransform>()->GetScreenRect(topLeft, bottomRight);
                for (const auto& [name, world] : points) {
                    glm::vec3 at = camera->WorldToScreenPoint(world);
                    // The comparison is strict, so a point on the edge counts as clear. With a
                    // rectangle from (400, 1500) to (680, 1600), a point at (500, 1550) fails and
                    // one at (400, 1550) passes. The depth in at.z plays no part.
                    EXPECT_FALSE(at.x > topLeft.x && at.x < bottomRight.x && at.y > topLeft.y &&
                                 at.y < bottomRight.y)
                        << label << ": " << name << " at " << at.x << ", " << at.y << " is under " << cover;
                }
            }
            // The message is built only on a failure, when there is at least one error for front()
            // to return.
            EXPECT_TRUE(session.Errors().empty()) << label << ": " << session.Errors().front();
        }
    }
    // The size is static and outlives the sessions, so it is put back for the tests that follow in
    // this process.
    runtime::Screen::SetSize(1080, 1920);
}

// The shuffle moves the enemies at every load; the view and the menu hold still: two loads of a
// level on seeds that place its enemies differently get the same camera and the same START.
TEST(FirstScreen, TwoLoadsFrameTheLevelAlike) {
    // What a load does not find stays zero. An enemy missing from both loads then gives a distance
    // of 0, which the seed check below rejects.
    struct Load {
        glm::vec3 camera{0.f};
        glm::vec2 start{0.f};
        glm::vec3 enemy{0.f};
    };
    // The values are copied out, as the session ends with the call; the two loads never run side
    // by side.
    auto load = [](uint64_t seed) {
        testing_support::TempDir data;
        LevelSession session(data.Path(), 20, "1080x2400");
        // Seeding before Begin makes the start of the level draw from this seed.
        runtime::Random::InitState(seed);
        session.Begin();
        session.Frames(5);
        Load seen;
        if (runtime::Camera* camera = runtime::Camera::Main()) seen.camera = camera->GetTransform().GetPosition();
        if (auto start = runtime::EventSystem::Current()->ButtonScreenPoint("StartButton")) seen.start = *start;
        if (runtime::GameObject* enemy = session.Get().FindGameObject("GroupLeft_Enemy1"))
            seen.enemy = enemy->GetTransform().GetPosition();
        return seen;
    };
    const Load first = load(3);
    const Load second = load(11);
    // Without this the comparisons below could pass just because both loads were the same, so the
    // test stops here if the enemy did not move.
    ASSERT_GT(glm::distance(first.enemy, second.enemy), 0.5f) << "the seeds shuffle alike: pick others";
    EXPECT_LT(glm::distance(first.camera, second.camera), 1e-4f);
    EXPECT_LT(glm::distance(first.start, second.start), 0.5f);
    // Two buttons that were not found would both sit at zero and compare equal above.
    EXPECT_GT(first.start.y, 0.f);
}

}  // namespace
}  // namespace levels_test
