/*
 * Tests navigation from building a mesh out of scene geometry to agents walking on it. Most tests
 * share a level with a floor and a wall: they create walkers, load them with the level, build the
 * mesh, set destinations and then step frames, reading positions from the transforms. Log messages
 * are collected so that tests can check what was reported and how often. Later tests build from
 * source boxes alone and load the components from scene text. Time is counted in frames, sixty to
 * the second.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "runtime/assets/LoadError.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/nav/NavLibrary.h"
#include "runtime/nav/NavGeometry.h"
#include "runtime/nav/NavMeshData.h"
#include "runtime/nav/NavMeshSourceBox.h"
#include "runtime/nav/NavigationSystem.h"
#include "tests/runtime/nav/NavTestLevel.h"
#include "tests/support/TestEngine.h"

using navtest::AgentOf;
using navtest::Block;
using navtest::Walker;
using runtime::GameObject;
using runtime::NavMeshSurface;

namespace {

// A 30 x 30 floor with its top at y = 0 and a wall across z = 0 from x = -15 to x = 4, leaving a
// gap on the +x side.
class NavLevelTest : public ::testing::Test {
protected:
    // Only creates the objects; they enter the engine in Load, and no mesh exists until a test
    // calls BuildNavMesh. The wall is 2 high and 1 thick, so it fills z from -0.5 to 0.5.
    void SetUp() override {
        floor = Block("Floor", {0, -0.5f, 0}, {30, 1, 30});
        wall = Block("Wall", {-5.5f, 1, 0}, {19, 2, 1});
        surfaceObject = GameObject::Create("Surface");
        surface = surfaceObject->AddComponent<NavMeshSurface>().get();
        logToken = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Warning) warnings.push_back(text);
            if (kind == runtime::LogKind::Error) errors.push_back(text);
        });
    }
    // The callback captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { runtime::Log::Unsubscribe(logToken); }

    // Puts the level's own objects first and adds the test's walkers after them. It does not build
    // the mesh, so a test can look at the state before the first build.
    void Load(std::vector<std::shared_ptr<GameObject>> extra) {
        std::vector<std::shared_ptr<GameObject>> roots{floor, wall, surfaceObject};
        roots.insert(roots.end(), extra.begin(), extra.end());
        engine.Load(roots);
    }
    // Searches tightly sideways (0.05) and more loosely in height (0.3), so a point beside the
    // mesh fails while a small height difference passes. GetData is dereferenced, so a mesh must
    // have been built.
    bool OnMesh(const glm::vec3& p) const {
        glm::vec3 found;
        return surface->GetData()->SamplePosition(p, glm::vec3(0.05f, 0.3f, 0.05f), found);
    }

    testing_support::TestEngine engine;
    std::shared_ptr<GameObject> floor, wall, surfaceObject;
    NavMeshSurface* surface = nullptr;
    std::vector<std::string> warnings, errors;
    int logToken = 0;
};

TEST_F(NavLevelTest, AgentWalksAroundWallOnTheMesh) {
    auto walker = Walker("Enemy", {0, 0, -6});
    Load({walker});
    ASSERT_TRUE(surface->BuildNavMesh());
    auto& agent = AgentOf(walker);
    // Start and goal face each other across the wall, so the straight line between them is blocked
    // at x = 0.
    ASSERT_TRUE(agent.SetDestination({0, 0, 6}));

    float maxX = -100.f;
    bool arrived = false;
    // Allows fifteen seconds but stops on arrival. Position is checked on every frame, since a
    // brief cut through the wall would not show in the end position.
    for (int frame = 0; frame < 60 * 15 && !arrived; ++frame) {
        engine.Frames(1);
        glm::vec3 p = walker->GetTransform().GetPosition();
        ASSERT_TRUE(OnMesh(p)) << "left the mesh at frame " << frame << ": " << p.x << ", " << p.y << ", " << p.z;
        ASSERT_FALSE(p.x < 4.f && std::fabs(p.z) < 0.5f) << "went through the wall at frame " << frame;
        maxX = std::max(maxX, p.x);
        arrived = glm::distance(p, glm::vec3(0, 0, 6)) < 0.2f;
    }
    EXPECT_TRUE(arrived);
    EXPECT_GT(maxX, 4.f) << "the way round is through the gap at +x";
    // The last leg leads from the gap back to x = 0, roughly along (-1, 0, 1). A dot product above
    // 0.5 accepts up to 60 degrees either side of it.
    EXPECT_GT(glm::dot(walker->GetTransform().Forward(), glm::normalize(glm::vec3(-1, 0, 1))), 0.5f)
        << "the agent turned to face where it walked";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(NavLevelTest, MovedWallRebuildChangesRoute) {
    auto walker = Walker("Enemy", {0, 0, -6});
    Load({walker});
    ASSERT_TRUE(surface->BuildNavMesh());
    std::vector<glm::vec3> before;
    ASSERT_TRUE(surface->GetData()->FindPath({0, 0, -6}, {0, 0, 6}, before));

    // The wall slides to leave its gap on the -x side instead.
    wall->GetTransform().SetPosition({5.5f, 1, 0});
    engine.Frames(1);
    ASSERT_TRUE(surface->BuildNavMesh());
    std::vector<glm::vec3> after;
    ASSERT_TRUE(surface->GetData()->FindPath({0, 0, -6}, {0, 0, 6}, after));
    // Starts from a huge value, so an empty path gives 1e9 and fails the check below instead of
    // passing unnoticed. maxX does the same from the other end.
    auto minX = [](const std::vector<glm::vec3>& path) {
        float m = 1e9f;
        for (auto& p : path) m = std::min(m, p.x);
        return m;
    };
    auto maxX = [](const std::vector<glm::vec3>& path) {
        float m = -1e9f;
        for (auto& p : path) m = std::max(m, p.x);
        return m;
    };
    // The wall is 19 long. Centred at -5.5 it ends at x = 4; centred at 5.5 it begins at x = -4.
    // Each path must pass beyond the open end of its own wall.
    EXPECT_GT(maxX(before), 4.f);
    EXPECT_LT(minX(after), -4.f);

    // The agent on the rebuilt mesh takes the new way.
    ASSERT_TRUE(AgentOf(walker).SetDestination({0, 0, 6}));
    float lowest = 100.f;
    // Runs the full fifteen seconds without stopping at arrival, so the last check also shows that
    // the agent stays at its goal.
    for (int frame = 0; frame < 60 * 15; ++frame) {
        engine.Frames(1);
        lowest = std::min(lowest, walker->GetTransform().GetPosition().x);
    }
    EXPECT_LT(lowest, -4.f);
    EXPECT_LT(glm::distance(walker->GetTransform().GetPosition(), glm::vec3(0, 0, 6)), 0.2f);
}

TEST_F(NavLevelTest, SpeedChangesTakeEffectAtOnce) {
    auto walker = Walker("Enemy", {-10, 0, -10}, 2.f);
    Load({walker});
    ASSERT_TRUE(surface->BuildNavMesh());
    auto& agent = AgentOf(walker);
    ASSERT_TRUE(agent.SetDestination({10, 0, -10}));
    // Half a second to get up to speed. The goal is 20 away, so the agent is nowhere near braking
    // when the steps are measured.
    engine.Frames(30);
    // Turns the distance covered in one frame into units per second: at speed 2 a frame covers
    // about 0.033, and times 60 that is 2 again. Each call advances the simulation by a frame.
    auto stepAfter = [&] {
        glm::vec3 from = walker->GetTransform().GetPosition();
        engine.Frames(1);
        return glm::distance(from, walker->GetTransform().GetPosition()) * 60.f;
    };
    EXPECT_NEAR(stepAfter(), 2.f, 0.05f);
    agent.SetSpeed(5.f);
    EXPECT_NEAR(stepAfter(), 5.f, 0.1f) << "faster on the very next frame";
    agent.SetSpeed(1.f);
    EXPECT_NEAR(stepAfter(), 1.f, 0.05f) << "slower on the very next frame";
    // The velocity the agent reports must agree with the movement measured above.
    EXPECT_NEAR(glm::length(agent.GetVelocity()), 1.f, 0.05f);
}

TEST_F(NavLevelTest, DisabledAgentLeavesItsObjectAlone) {
    auto walker = Walker("Enemy", {-10, 0, -10});
    Load({walker});
    ASSERT_TRUE(surface->BuildNavMesh());
    auto& agent = AgentOf(walker);
    ASSERT_TRUE(agent.SetDestination({10, 0, -10}));
    engine.Frames(20);
    agent.SetEnabled(false);
    // Compared exactly below: a disabled agent must not write to the transform at all, not even by
    // a rounding error.
    glm::vec3 held = walker->GetTransform().GetPosition();
    engine.Frames(30);
    EXPECT_EQ(walker->GetTransform().GetPosition(), held);
    EXPECT_FALSE(agent.SetDestination({10, 0, -5})) << "a disabled agent is on no mesh";

    // Moved by hand while disabled, then enabled again: it starts from where it was put.
    walker->GetTransform().SetPosition({-10, 0, 8});
    agent.SetEnabled(true);
    // Accepting a destination right after enabling shows that the agent is back on the mesh
    // without waiting for a frame.
    ASSERT_TRUE(agent.SetDestination({-10, 0, 12}));
    engine.Frames(120);
    EXPECT_LT(glm::distance(walker->GetTransform().GetPosition(), glm::vec3(-10, 0, 12)), 0.2f);
}

TEST_F(NavLevelTest, OffMeshAgentSnapsOrWarnsOnce) {
    // Near starts 0.6 above the floor, within reach of the mesh. Far stands at 60, while the floor
    // ends at 15.
    auto near = Walker("Near", {-10.f, 0.6f, 10.3f});
    auto far = Walker("Far", {60.f, 0.f, 60.f});
    Load({near, far});
    ASSERT_TRUE(surface->BuildNavMesh());
    // Read before any frame has run, so the snap happens during the build itself.
    glm::vec3 snapped = near->GetTransform().GetPosition();
    EXPECT_NEAR(snapped.y, 0.f, 0.2f);
    EXPECT_TRUE(OnMesh(snapped));
    EXPECT_TRUE(AgentOf(near).IsOnNavMesh());

    engine.Frames(30);
    EXPECT_FALSE(AgentOf(far).IsOnNavMesh());
    EXPECT_EQ(far->GetTransform().GetPosition(), glm::vec3(60.f, 0.f, 60.f));
    // The call reports failure, yet the agent remembers this point and walks to it once it is back
    // on the level.
    EXPECT_FALSE(AgentOf(far).SetDestination({8, 0, 5}));
    // Thirty frames off the mesh and a refused destination must add up to one warning, not one per
    // frame. Near must not warn at all.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Far"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("no navigation mesh"), std::string::npos) << warnings[0];

    // Carried back onto the level, it joins the mesh and keeps the destination it was given.
    far->GetTransform().SetPosition({10, 0, 10});
    engine.Frames(200);
    EXPECT_TRUE(AgentOf(far).IsOnNavMesh());
    EXPECT_LT(glm::distance(far->GetTransform().GetPosition(), glm::vec3(8, 0, 5)), 0.3f);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(NavLevelTest, AgentsWaitForTheFirstBuild) {
    auto walker = Walker("Enemy", {-10, 0, -10});
    Load({walker});
    engine.Frames(5);
    EXPECT_FALSE(AgentOf(walker).IsOnNavMesh());
    EXPECT_TRUE(warnings.empty()) << "no mesh yet is not the agent's fault";
    ASSERT_TRUE(surface->BuildNavMesh());
    // No frame runs between the build and this check: waiting agents join within BuildNavMesh.
    EXPECT_TRUE(AgentOf(walker).IsOnNavMesh());
}

TEST_F(NavLevelTest, AgentsAvoidEachOther) {
    auto a = Walker("A", {-8, 0, -8});
    auto b = Walker("B", {8, 0, -8});
    Load({a, b});
    ASSERT_TRUE(surface->BuildNavMesh());
    // The two swap ends along the same line, so they must meet head-on near x = 0.
    ASSERT_TRUE(AgentOf(a).SetDestination({8, 0, -8}));
    ASSERT_TRUE(AgentOf(b).SetDestination({-8, 0, -8}));
    float closest = 100.f;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        engine.Frames(1);
        // Taken after every frame, because the end positions alone would not show the two walking
        // through each other.
        closest = std::min(closest, glm::distance(a->GetTransform().GetPosition(), b->GetTransform().GetPosition()));
    }
    // Two circles of radius 0.5 touch at a distance of 1, so this bound tolerates a slight overlap
    // in passing.
    EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5 walking head-on pass each other";
    EXPECT_LT(glm::distance(a->GetTransform().GetPosition(), glm::vec3(8, 0, -8)), 0.3f);
    EXPECT_LT(glm::distance(b->GetTransform().GetPosition(), glm::vec3(-8, 0, -8)), 0.3f);
}

// Chasers sent after a target every frame while it walks round the wall in small steps, then after
// it when it jumps to the far side: they follow it all the way and end next to it each time.
TEST_F(NavLevelTest, ChasersFollowAMovingTarget) {
    std::vector<std::shared_ptr<GameObject>> chasers{Walker("A", {-8, 0, -9}), Walker("B", {-10, 0, -9}),
                                                     Walker("C", {-12, 0, -9})};
    Load(chasers);
    ASSERT_TRUE(surface->BuildNavMesh());
    const std::vector<glm::vec3> route{{-8, 0, -5}, {8, 0, -5}, {8, 0, 5}, {0, 0, 6}};
    glm::vec3 target = route[0];
    size_t next = 1;
    // The target's position and the next waypoint live outside the lambda, so a later call goes on
    // where the earlier one stopped. Once the route is used up, the target stays wherever the test
    // puts it.
    auto chase = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (next < route.size()) {
                glm::vec3 towards = route[next] - target;
                float left = glm::length(towards);
                // Moves the target 0.05 per frame, or 3 units per second. Within 0.05 of a
                // waypoint it lands exactly on it and advances, which also keeps the division away
                // from a zero length. With 10 left, the offset is scaled by 0.005.
                target = left <= 0.05f ? route[next++] : target + towards * (0.05f / left);
            }
            // Set again on every frame, whether or not the target moved, so repeated calls must
            // not hold the chasers up.
            for (auto& chaser : chasers) AgentOf(chaser).SetDestination(target);
            engine.Frames(1);
        }
    };
    // Asks that every chaser is within 3 of the point and at least one within 1.2, as they cannot
    // all stand on it.
    auto expectAround = [&](const glm::vec3& at, const char* when) {
        float nearest = 100.f;
        for (auto& chaser : chasers) {
            float distance = glm::distance(chaser->GetTransform().GetPosition(), at);
            nearest = std::min(nearest, distance);
            // Three agents of radius 0.5 crowd round the point and push each other off it.
            EXPECT_LT(distance, 3.f) << chaser->GetName() << " " << when;
        }
        EXPECT_LT(nearest, 1.2f) << when;
    };
    // The route is about 34 long: 16, 10 and 8. At 0.05 a frame that takes some 680 frames of the
    // 720 given, and the check below makes sure that the walk was finished.
    chase(60 * 12);
    ASSERT_EQ(next, route.size());
    expectAround(route.back(), "at the end of the walk");
    target = {-10, 0, 8};
    chase(60 * 8);
    expectAround(target, "after the jump");
}

// A surface built again from the same geometry and settings (a level played again) takes the mesh
// of the last build; any change of either builds anew.
TEST_F(NavLevelTest, UnchangedRebuildTakesLastMesh) {
    Load({});
    ASSERT_TRUE(surface->BuildNavMesh());
    auto built = surface->GetData();
    ASSERT_TRUE(surface->BuildNavMesh());
    // Compares identity, not contents: the surface must hand back the very same mesh.
    EXPECT_EQ(surface->GetData(), built);
    surface->_cellSize = 0.3f;
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_NE(surface->GetData(), built);
    // A new baseline, so that the next comparison shows the effect of the moved wall alone.
    auto coarser = surface->GetData();
    wall->GetTransform().SetPosition({-5.5f, 1, 3});
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_NE(surface->GetData(), coarser);
}

TEST_F(NavLevelTest, CrowdGrowsBeyondItsFirstCapacity) {
    std::vector<std::shared_ptr<GameObject>> walkers;
    // Fifteen columns 2 apart and ten rows 1 apart, all on the near side of the wall. The last
    // one, i = 149, has column 14 and row 9, which puts it at x = 14, z = -5.
    for (int i = 0; i < 150; ++i)
        walkers.push_back(Walker("Enemy", {-14.f + static_cast<float>(i % 15) * 2.f, 0, -14.f + static_cast<float>(i / 15)}));
    Load(walkers);
    ASSERT_TRUE(surface->BuildNavMesh());
    for (auto& walker : walkers) {
        ASSERT_TRUE(AgentOf(walker).IsOnNavMesh());
        ASSERT_TRUE(AgentOf(walker).SetDestination({10, 0, 10}));
    }
    engine.Frames(30);
    int moving = 0;
    // All are sent to the same point, so some may be held up by their neighbours; the test asks
    // for more than 100 of the 150 to be moving.
    for (auto& walker : walkers) moving += glm::length(AgentOf(walker).GetVelocity()) > 0.5f ? 1 : 0;
    EXPECT_GT(moving, 100) << "agents placed after the crowd grew keep their destinations";
    EXPECT_EQ(engine.Get().GetSubsystem<runtime::NavigationSystem>()->AgentCount(), 150u);
}

TEST_F(NavLevelTest, StoppingDistanceStopsShort) {
    auto walker = Walker("Enemy", {-10, 0, -10});
    Load({walker});
    ASSERT_TRUE(surface->BuildNavMesh());
    auto& agent = AgentOf(walker);
    agent.SetStoppingDistance(2.f);
    ASSERT_TRUE(agent.SetDestination({0, 0, -10}));
    engine.Frames(60 * 5);
    // The walk is 10 long and the stopping distance 2. The lower bound catches an agent that
    // ignores the setting, the upper one an agent that gives up early.
    float left = glm::distance(walker->GetTransform().GetPosition(), glm::vec3(0, 0, -10));
    EXPECT_GT(left, 1.f);
    EXPECT_LT(left, 2.2f);
    EXPECT_LT(glm::length(agent.GetVelocity()), 0.05f);
    // Having stopped at its distance, the agent counts as done, although it never reached the
    // point itself.
    EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavLevelTest, EmptyBuildFailsWithClearError) {
    Load({});
    // Switched off after loading, so the surface finds nothing to build from. The failure must
    // come as a false result and one logged error, with no mesh left behind.
    floor->SetActive(false);
    wall->SetActive(false);
    EXPECT_FALSE(surface->BuildNavMesh());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no static geometry"), std::string::npos) << errors[0];
    EXPECT_EQ(surface->GetData(), nullptr);
}

TEST_F(NavLevelTest, GeometryOutsideTheLayerMaskIsLeftOut) {
    Load({});
    runtime::NavGeometry all;
    surface->CollectGeometry(all);
    // A box has 12 triangles, so floor and wall together give 24.
    EXPECT_EQ(all.TriangleCount(), 24u);
    wall->SetLayer(5);
    // Every bit set but bit 5, the wall's new layer, which leaves the 12 triangles of the floor.
    surface->_layerMask = ~(1 << 5);
    runtime::NavGeometry masked;
    surface->CollectGeometry(masked);
    EXPECT_EQ(masked.TriangleCount(), 12u);
}

TEST(NavGeometryTest, SourceBoxesBuildMeshNoPhysics) {
    testing_support::TestEngine engine;
    auto ground = GameObject::Create("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<runtime::NavMeshSourceBox>()->_size = {10, 1, 10};
    auto block = GameObject::Create("Block");
    auto source = block->AddComponent<runtime::NavMeshSourceBox>();
    source->_size = {2, 2, 2};
    // A box that is not walkable still takes part in the build: it offers no floor on its top and
    // removes the floor it stands on.
    source->_walkable = false;
    // Two high and centred at y = 1, the block rests on the ground, whose top is at 0, and covers
    // x and z from -1 to 1. The sample at (3, 0, 3) is well clear of it.
    block->GetTransform().SetPosition({0, 1, 0});
    auto surfaceObject = GameObject::Create("Surface");
    auto* surface = surfaceObject->AddComponent<NavMeshSurface>().get();
    engine.Load({ground, block, surfaceObject});
    ASSERT_TRUE(surface->BuildNavMesh());
    glm::vec3 found;
    EXPECT_TRUE(surface->GetData()->SamplePosition({3, 0, 3}, 0.2f, found));
    EXPECT_FALSE(surface->GetData()->SamplePosition({0, 2, 0}, 0.3f, found)) << "the top of a blocking box is no floor";
    EXPECT_FALSE(surface->GetData()->SamplePosition({0, 0, 0}, 0.3f, found)) << "nor the floor under it";
}

}  // namespace

namespace {

TEST(NavSceneFileTest, ComponentsLoadFromSceneFiles) {
    testing_support::TestEngine engine;
    // The scene text names component types, so they must be registered before it is loaded.
    runtime::RegisterNavLibrary();
    auto roots = runtime::SceneLoader::LoadSceneText(R"({"objects": [
        {"id": "ground", "position": [0, -0.5, 0],
         "components": [{"type": "NavMeshSourceBox", "size": [20, 1, 20]}]},
        {"id": "surface", "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, "cellSize": 0.2}]},
        {"id": "enemy", "position": [-5, 0, 0],
         "components": [{"type": "NavMeshAgent", "speed": 6, "stoppingDistance": 0.5, "angularSpeed": 360}]}
    ]})", "scenes/NavTest.json");
    engine.Load(roots);
    // The roots come in the order of the file: 0 is the ground, 1 the surface, 2 the enemy.
    auto* surface = roots[1]->GetComponent<NavMeshSurface>();
    EXPECT_FLOAT_EQ(surface->Settings().agentRadius, 0.4f);
    ASSERT_TRUE(surface->BuildNavMesh());
    auto& agent = *roots[2]->GetComponent<runtime::NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent.GetSpeed(), 6.f);
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    // The goal is 10 away, under two seconds at speed 6, so the agent has come to rest after these
    // 2.5 seconds.
    engine.Frames(150);
    // It stops at its stopping distance rather than braking past it, standing on the floor.
    glm::vec3 at = roots[2]->GetTransform().GetPosition();
    EXPECT_GT(glm::distance(at, glm::vec3(5, 0, 0)), 0.3f);
    EXPECT_LE(glm::distance(at, glm::vec3(5, 0, 0)), 0.5f);
    EXPECT_NEAR(at.y, 0.f, 0.02f);

    // A field name the component does not know must stop the load with an error naming it, rather
    // than leave the speed at its default unnoticed.
    try {
        runtime::SceneLoader::LoadSceneText(
            R"({"objects": [{"id": "e", "components": [{"type": "NavMeshAgent", "sped": 6}]}]})", "scenes/Bad.json");
        ADD_FAILURE() << "a misspelt field was accepted";
    } catch (const runtime::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("field 'sped': unknown field"), std::string::npos) << e.what();
    }
}

}  // namespace
