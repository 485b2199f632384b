/*
 * Draws particles and a fading interface panel in an offscreen window and judges them by pixels of
 * the last captured frame and by the renderer's draw call count. SetUp loads a camera, a plain
 * ground and an empty canvas and runs one frame, so a test has a picture and a count to compare
 * with from the start. Tests then add objects and must run frames before they read again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/app/Application.h"
#include "runtime/particles/ParticleEmitter.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UiFade.h"
#include "tests/runtime/platform/OffscreenFixture.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

using offscreen_test::Pixel;

// A grey ground seen from above, an empty canvas, offscreen at 540 x 960.
class EffectsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        std::string error;
        platform = offscreen_test::StartOffscreen(engine.Get(), error);
        // Skipping here also keeps the test body from running, so no test sees the null platform
        // or camera.
        if (!platform) GTEST_SKIP() << "no offscreen GL here: " << error;

        auto cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>().get();
        // The slight offset on z keeps the view from being exactly vertical, where a vertical up
        // vector would leave the camera's roll undefined.
        cameraObject->GetTransform().SetPosition({0.f, 10.f, -0.01f});
        cameraObject->GetTransform().LookAt({0.f, 0.f, 0.f});
        auto ground = GameObject::Create("Ground");
        auto mesh = ground->AddComponent<MeshRenderer>();
        mesh->SetMesh(Primitives::Plane());
        mesh->SetMaterial(std::make_shared<Material>(glm::vec4(0.5f, 0.5f, 0.5f, 1.f), false));
        mesh->SetCastShadows(false);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        engine.Load({cameraObject, ground, canvas});
        engine.Frames(1);
    }

    Pixel At(glm::vec2 p) const { return offscreen_test::At(*platform, p); }
    Pixel AtWorld(glm::vec3 world) const { return offscreen_test::AtWorld(*platform, *camera, world); }
    // Without speed or gravity the particles stay at the given point, and a lifetime of 10 s
    // outlasts the tests. The returned pointer is not the caller's to free: the object belongs to
    // the active scene.
    ParticleEmitter* Emitter(glm::vec3 at, glm::vec4 color, int count) {
        auto object = GameObject::Create("Spark");
        object->GetTransform().SetPosition(at);
        auto emitter = object->AddComponent<ParticleEmitter>();
        ParticleSettings& settings = emitter->Settings();
        settings.burst = count;
        settings.duration = 0.f;
        settings.speed = {0.f, 0.f};
        settings.gravity = glm::vec3(0.f);
        settings.size = {1.5f, 1.5f};
        settings.endSize = 1.f;
        settings.lifetime = {10.f, 10.f};
        settings.colors = {color};
        settings.endColor = glm::vec4(1.f);
        engine.Get().Scenes().ActiveScene()->AddRoot(object);
        return emitter.get();
    }
    int DrawCalls() const { return platform->GetRenderer().DrawCalls(); }

    testing_support::TestEngine engine;
    std::shared_ptr<Platform> platform;
    Camera* camera = nullptr;
    std::shared_ptr<GameObject> canvas;
};

TEST_F(EffectsOnScreen, EachEmitterIsOneDrawOverTheScene) {
    const int before = DrawCalls();
    // The ground is unlit and one grey all over, so this reading can be compared later with
    // another spot that no particle covers.
    const Pixel ground = AtWorld({2.f, 0.f, 0.f});
    Emitter({2.f, 0.5f, 0.f}, {1.f, 0.f, 0.f, 1.f}, 40);
    Emitter({-2.f, 0.5f, 0.f}, {0.f, 0.f, 1.f, 1.f}, 3);
    engine.Frames(2);
    EXPECT_EQ(DrawCalls(), before + 2) << "forty particles or three: one instanced call per emitter";
    const Pixel red = AtWorld({2.f, 0.5f, 0.f});
    const Pixel blue = AtWorld({-2.f, 0.5f, 0.f});
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r, 60);
    EXPECT_EQ(AtWorld({0.f, 0.f, 3.f}).r, ground.r) << "away from the particles the ground is untouched";
}

TEST_F(EffectsOnScreen, HiddenPanelFadesThenGoes) {
    auto panel = GameObject::Create("Panel");
    auto rect = panel->AddComponent<RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the panel over its parent, so it covers the
    // centre of the screen.
    rect->anchorMin = glm::vec2(0.f);
    rect->anchorMax = glm::vec2(1.f);
    rect->sizeDelta = glm::vec2(0.f);
    panel->AddComponent<Image>()->SetColor({0.f, 1.f, 0.f, 1.f});
    panel->SetParent(canvas.get(), false);
    engine.Frames(1);
    const glm::vec2 centre(270.f, 480.f);
    EXPECT_GT(At(centre).g, 240);

    UiFade::Out(*panel, 0.5f, 0.9f);
    panel->SetActive(false);
    engine.Frames(6);  // 0.1 s in
    // The bounds lie between the bare ground's green of about 128 and the panel's 255, so neither
    // a finished nor an unstarted fade passes.
    const Pixel early = At(centre);
    EXPECT_GT(early.g, 150) << "the panel's look is still on screen, fading";
    EXPECT_LT(early.g, 250);
    EXPECT_EQ(EventSystem::Current()->FadingOut(), 1u);
    // Together with the first six frames this makes 0.6 s, just past the 0.5 given to Out.
    engine.Frames(30);
    EXPECT_EQ(EventSystem::Current()->FadingOut(), 0u);
    const Pixel after = At(centre);
    EXPECT_NEAR(after.g, after.r, 2) << "gone: the grey ground shows";
}

}  // namespace
