// Frame cost of drawing on this machine's GL ES 3.0 driver (offscreen, 540 x 960): the test scene
// of the renderer's pixel test, and a level-sized scene with ropes, characters and a few labels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "runtime/app/Application.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/app/Engine.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/GraphicRaycaster.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

using namespace runtime;

namespace {

// The mesh name also names the object, and each call makes its own material, so no two of these
// objects share one.
std::shared_ptr<GameObject> Renderable(const std::string& mesh, glm::vec4 color, glm::vec3 at, glm::vec3 scale = glm::vec3(1.f)) {
    auto object = GameObject::Create(mesh);
    auto renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(Primitives::ByName(mesh));
    renderer->SetMaterial(std::make_shared<Material>(color));
    object->GetTransform().SetPosition(at);
    object->GetTransform().SetLocalScale(scale);
    return object;
}

std::shared_ptr<GameObject> Label(GameObject& parent, const std::string& text, glm::vec2 at) {
    auto object = GameObject::Create("Label");
    auto rect = object->AddComponent<RectTransform>();
    // Both anchors sit at the middle of the parent's top edge, so negative y offsets go down into
    // the parent.
    rect->anchorMin = rect->anchorMax = {0.5f, 1.f};
    rect->sizeDelta = {900.f, 100.f};
    rect->anchoredPosition = at;
    auto label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(60);
    label->SetAlignment(TextAnchor::MiddleCenter);
    object->SetParent(&parent, false);
    return object;
}

// Holds the objects handed to the engine, plus a second handle on each rope mesh so that Frame can
// mark it changed. The small scene leaves ropes empty.
struct Scene {
    std::vector<std::shared_ptr<GameObject>> roots;
    std::vector<std::shared_ptr<Mesh>> ropes;
};

// Both scenes share the camera, light, ground, red box and canvas with its button; level adds the
// crates, capsules, ropes and extra labels, and moves the camera higher and further back.
Scene Build(bool level) {
    Scene scene;
    auto camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0.f, level ? 12.f : 3.f, level ? -14.f : -8.f});
    camera->GetTransform().LookAt({0.f, 0.5f, level ? 4.f : 0.f});
    auto light = GameObject::Create("Sun");
    light->AddComponent<Light>();
    light->GetTransform().SetForward(glm::normalize(glm::vec3(1.f, -2.f, 1.f)));
    scene.roots = {camera, light, Renderable("Plane", {0.8f, 0.8f, 0.8f, 1.f}, {0.f, 0.f, 0.f}, glm::vec3(level ? 3.f : 1.f))};
    scene.roots.push_back(Renderable("Box", {0.9f, 0.1f, 0.1f, 1.f}, {0.f, 0.5f, 0.f}));
    if (level) {
        // Three rows of ten: i = 13 lands at x = -4.2, z = 4.
        for (int i = 0; i < 30; ++i)
            scene.roots.push_back(Renderable("Box", {0.6f, 0.4f, 0.2f, 1.f}, {-12.f + (i % 10) * 2.6f, 0.5f, -4.f + (i / 10) * 8.f}));
        // Capsules stand one unit apart in x, from -10 to 9, while z cycles through 10, 11 and 12.
        for (int i = 0; i < 20; ++i)
            scene.roots.push_back(Renderable("Capsule", {0.2f, 0.3f, 0.9f, 1.f}, {-10.f + i, 1.f, 10.f + (i % 3)}, glm::vec3(0.6f)));
        // Twelve parallel ropes at x = -6 to 5, each a wavy line of 32 points running from z = -6
        // to 9.5.
        for (int r = 0; r < 12; ++r) {
            std::vector<glm::vec3> points;
            for (int p = 0; p < 32; ++p)
                points.push_back({-6.f + r, 0.3f + 0.2f * std::sin(p * 0.3f), -6.f + p * 0.5f});
            auto rope = GameObject::Create("Rope");
            auto renderer = rope->AddComponent<MeshRenderer>();
            scene.ropes.push_back(Primitives::Tube(points, 0.06f, 8));
            // The renderer gets the same mesh object that scene.ropes keeps, so a later
            // MarkChanged reaches what is drawn.
            renderer->SetMesh(scene.ropes.back());
            renderer->SetMaterial(std::make_shared<Material>(glm::vec4(0.9f, 0.8f, 0.1f, 1.f)));
            scene.roots.push_back(rope);
        }
    }
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<GraphicRaycaster>();
    auto button = GameObject::Create("StartButton");
    auto rect = button->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.f};
    rect->sizeDelta = {400.f, 150.f};
    rect->anchoredPosition = {0.f, 200.f};
    button->AddComponent<Image>()->SetColor({0.1f, 0.8f, 0.2f, 1.f});
    button->AddComponent<Button>();
    button->SetParent(canvas.get(), false);
    // The offset of -75 is half the button's height of 150, measured from its top edge.
    Label(*button, "START", {0.f, -75.f});
    // The labels sit at y = -80, -190, -300 and -410; a pitch of 110 leaves 10 between boxes 100
    // high.
    if (level)
        for (int i = 0; i < 4; ++i) Label(*canvas, "Level " + std::to_string(i + 1) + "  1234 coins", {0.f, -80.f - 110.f * i});
    // Only the canvas is listed as a root; the button and labels are reached through their
    // parents.
    scene.roots.push_back(canvas);
    return scene;
}

// Google Benchmark may call this several times while it looks for an iteration count, and each
// call builds a new engine, platform and scene. Only the work inside the state loop is timed.
void Frame(benchmark::State& state, bool level) {
    Log::SetEchoToStderr(false);
    RegisterCoreLibrary();
    Engine engine;
    PlatformOptions options;
    options.offscreen = true;
    std::string error;
    auto platform = Platform::Create(options, error);
    // Without a platform the benchmark is reported as an error with the platform's message, and
    // returns before anything uses the null pointer.
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.AddSubsystem(platform);
    engine.AddSubsystem(platform->RendererPtr());
    EventSystem::Install(engine);
    Scene scene = Build(level);
    engine.Scenes().LoadObjects("Bench", scene.roots);
    // Untimed frames first, so that one-time work done on first drawing stays out of the
    // measurement.
    for (int i = 0; i < 5; ++i) engine.RunFrame();
    for (auto _ : state) {
        // Ropes move every frame: their tubes are rebuilt and uploaded again.
        for (auto& rope : scene.ropes) rope->MarkChanged();
        engine.RunFrame();
        // A GL driver may queue commands and return early, so this call belongs inside the timed
        // loop, where its waiting counts towards the frame.
        platform->GetRenderer().Finish();
    }
    // Both counters are read once after the loop and reported as they are, not divided by the
    // number of iterations.
    state.counters["draw_calls"] = platform->GetRenderer().DrawCalls();
    state.counters["triangles"] = double(platform->GetRenderer().Triangles());
}

void BM_TestSceneFrame(benchmark::State& state) { Frame(state, false); }
void BM_LevelSizedFrame(benchmark::State& state) { Frame(state, true); }

// Times the tube geometry alone, with no engine or GL. One mesh serves all iterations, so every
// pass after the first updates a mesh that is already filled.
void BM_TubeRebuild(benchmark::State& state) {
    std::vector<glm::vec3> points;
    for (int p = 0; p < state.range(0); ++p) points.push_back({0.f, std::sin(p * 0.3f), p * 0.5f});
    Mesh mesh;
    for (auto _ : state) {
        Primitives::UpdateTube(mesh, points, 0.06f, 8);
        // Keeps the compiler from dropping the rebuild because nothing reads its result.
        benchmark::DoNotOptimize(mesh.positions.data());
    }
}

}  // namespace

// Wall time is used because CPU time would leave out periods when the thread is blocked waiting
// for the driver.
BENCHMARK(BM_TestSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_LevelSizedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// 32 points match one rope of the level-sized scene; 128 shows how the cost grows at four times
// the length.
BENCHMARK(BM_TubeRebuild)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
