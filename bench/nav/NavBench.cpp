// Navigation and animation costs per frame: a crowd of agents chasing a moving target, the
// run-time navmesh build of the same level, and posing a group of humanoids.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/anim/AnimLibrary.h"
#include "runtime/anim/AnimationSystem.h"
#include "runtime/anim/Animator.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/log/Log.h"
#include "runtime/nav/NavGeometry.h"
#include "runtime/nav/NavMeshAgent.h"
#include "runtime/nav/NavMeshBuilder.h"
#include "runtime/nav/NavMeshData.h"
#include "runtime/nav/NavMeshSurface.h"
#include "runtime/nav/NavigationSystem.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/PhysicsLibrary.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"

using runtime::GameObject;

namespace {

using Clock = std::chrono::steady_clock;
// One frame at 60 frames per second, in seconds; passed to the systems in place of a measured
// frame time.
constexpr float kFrame = 1.f / 60.f;

// Makes a collider-only object whose box is centred on the given point, so a block of height 2
// that stands on the ground needs a centre at y 1.
std::shared_ptr<GameObject> Block(glm::vec3 center, glm::vec3 size) {
    auto object = GameObject::Create("Block");
    object->GetTransform().SetPosition(center);
    object->AddComponent<runtime::BoxCollider>()->SetSize(size);
    return object;
}

// A 60 x 60 level: the floor, a border wall, a grid of pillars and two long walls.
std::vector<std::shared_ptr<GameObject>> Level() {
    std::vector<std::shared_ptr<GameObject>> roots;
    // A centre at -0.5 with a thickness of 1 puts the walkable top at y 0.
    roots.push_back(Block({0, -0.5f, 0}, {60, 1, 60}));
    // The step of 2 visits only -1 and 1, which gives a pair of opposite walls on each axis.
    for (int side = -1; side <= 1; side += 2) {
        roots.push_back(Block({30.f * static_cast<float>(side), 1, 0}, {1, 2, 60}));
        roots.push_back(Block({0, 1, 30.f * static_cast<float>(side)}, {60, 2, 1}));
    }
    // Centres run from -15 to 25 in steps of 10 on both axes. The pair (0, 0), a pillar at (5, 5),
    // is left out, so 24 pillars remain.
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z)
            if (x != 0 || z != 0)
                roots.push_back(Block({static_cast<float>(x) * 10.f + 5.f, 1, static_cast<float>(z) * 10.f + 5.f}, {2, 2, 2}));
    // Spans x from -20 to 4, and the next wall spans -4 to 20 on the opposite side, so a path
    // along z has to bend around both.
    roots.push_back(Block({-8, 1, -15}, {24, 2, 1}));
    roots.push_back(Block({8, 1, 15}, {24, 2, 1}));
    return roots;
}

// Takes the samples by value because nth_element reorders them. With an even count it returns the
// upper of the two middle values, so 1, 2, 3, 4 gives 3; with no samples it returns 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The level loaded into an engine of its own, together with a navmesh surface. The constructor
// builds no mesh, so a benchmark that needs agents to walk must call BuildNavMesh first. The
// surface pointer owns nothing and must not be used after the engine is gone.
struct NavWorld {
    NavWorld() {
        runtime::Log::SetEchoToStderr(false);
        runtime::RegisterCoreLibrary();
        engine = std::make_unique<runtime::Engine>();
        auto roots = Level();
        auto surfaceObject = GameObject::Create("Surface");
        surface = surfaceObject->AddComponent<runtime::NavMeshSurface>().get();
        roots.push_back(surfaceObject);
        engine->Scenes().LoadObjects("Bench", roots);
    }
    std::unique_ptr<runtime::Engine> engine;
    runtime::NavMeshSurface* surface = nullptr;
};

// Gathering the level's colliders and building from them, every time from scratch (the surface
// itself takes its last mesh again when the geometry has not changed).
void BM_NavMeshBuild60x60(benchmark::State& state) {
    NavWorld world;
    std::vector<double> times;
    // Kept outside the loop so that the polygon count can be read from the last build.
    std::shared_ptr<runtime::NavMeshData> data;
    for (auto _ : state) {
        auto start = Clock::now();
        // A new, empty geometry each time, otherwise the colliders of earlier iterations would
        // pile up in it.
        runtime::NavGeometry geometry;
        world.surface->CollectGeometry(geometry);
        std::string error;
        data = runtime::NavMeshBuilder::Build(geometry, world.surface->Settings(), error);
        times.push_back(Milliseconds(Clock::now() - start));
        if (!data) state.SkipWithError("the navmesh build failed");
    }
    state.counters["median_ms"] = Median(times);
    if (data) state.counters["polygons"] = data->PolygonCount();
}
BENCHMARK(BM_NavMeshBuild60x60)->Iterations(40)->Unit(benchmark::kMillisecond);

// Every frame the target moves on a circle and each agent is sent after it, as the chasing
// enemies do; the figure is one frame of destination updates, crowd step and transform writes.
void BM_Crowd100ChasingTarget(benchmark::State& state) {
    NavWorld world;
    // The mesh has to exist before the agents are created and sent anywhere.
    if (!world.surface->BuildNavMesh()) {
        state.SkipWithError("the navmesh build failed");
        return;
    }
    // A fixed seed gives the same starting places in every run, which keeps the figures
    // comparable.
    runtime::Random::InitState(7);
    std::vector<std::shared_ptr<GameObject>> walkers;
    std::vector<runtime::NavMeshAgent*> agents;
    auto& scene = *world.engine->Scenes().ActiveScene();
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        auto walker = GameObject::Create("Enemy");
        // The range of 27 keeps the starting points inside the border walls, whose inner faces are
        // at 29.5.
        walker->GetTransform().SetPosition({runtime::Random::Range(-27.f, 27.f), 0.f, runtime::Random::Range(-27.f, 27.f)});
        auto agent = walker->AddComponent<runtime::NavMeshAgent>();
        agent->_speed = 5.f;
        // The raw pointers stay usable because walkers holds the owning references until the
        // function ends.
        agents.push_back(agent.get());
        scene.AddRoot(walker);
        walkers.push_back(walker);
    }
    auto* navigation = world.engine->GetSubsystem<runtime::NavigationSystem>();
    float angle = 0.f;
    std::vector<double> times;
    for (auto _ : state) {
        // A quarter radian per second on a circle of radius 20 moves the target at 5 units per
        // second, the same as the agents' speed. The 1800 iterations make 30 seconds, or 7.5
        // radians, a little over one full turn.
        angle += 0.25f * kFrame;
        glm::vec3 target(20.f * std::cos(angle), 0.f, 20.f * std::sin(angle));
        auto start = Clock::now();
        for (auto* agent : agents) agent->SetDestination(target);
        // Called directly instead of running an engine frame, so scripts, physics and the other
        // systems stay out of the figure.
        navigation->AfterUpdate(kFrame);
        times.push_back(Milliseconds(Clock::now() - start));
    }
    state.counters["median_ms"] = Median(times);
    int placed = 0;
    // Reported beside the time because agents that are off the mesh would make the crowd look
    // cheaper than it is.
    for (auto* agent : agents) placed += agent->IsOnNavMesh() ? 1 : 0;
    state.counters["agents_on_mesh"] = placed;
}
BENCHMARK(BM_Crowd100ChasingTarget)->Arg(100)->Iterations(1800)->Unit(benchmark::kMicrosecond);

// Fifty humanoids of the template running (a cross-fade included in the first frames).
void BM_AnimatorPose50Humanoids(benchmark::State& state) {
    runtime::Log::SetEchoToStderr(false);
    // The libraries are registered before the template is loaded, as building it needs their
    // component types.
    runtime::RegisterCoreLibrary();
    runtime::RegisterPhysicsLibrary();
    runtime::RegisterAnimLibrary();
    runtime::Engine engine;
    auto source = runtime::Assets::LoadTemplate("templates/Humanoid.json");
    std::vector<std::shared_ptr<GameObject>> roots;
    for (int i = 0; i < 50; ++i) {
        auto humanoid = runtime::SceneLoader::BuildTemplate(*source);
        // Ten to a row, 2 units apart: number 23 stands at x 6, z 4.
        humanoid->GetTransform().SetPosition({static_cast<float>(i % 10) * 2.f, 0.f, static_cast<float>(i / 10) * 2.f});
        roots.push_back(humanoid);
    }
    engine.Scenes().LoadObjects("Bench", roots);
    // Set only after the scene is loaded, so the change to running falls into the first measured
    // frames.
    for (auto& humanoid : roots) humanoid->GetComponent<runtime::Animator>()->SetBool("IsRunning", true);
    auto* animation = engine.GetSubsystem<runtime::AnimationSystem>();
    std::vector<double> times;
    for (auto _ : state) {
        auto start = Clock::now();
        animation->AfterUpdate(kFrame);
        times.push_back(Milliseconds(Clock::now() - start));
    }
    state.counters["median_ms"] = Median(times);
    runtime::Assets::Clear();
}
// 1200 frames are 20 seconds of animation, so the few frames with the cross-fade hardly move the
// median.
BENCHMARK(BM_AnimatorPose50Humanoids)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
