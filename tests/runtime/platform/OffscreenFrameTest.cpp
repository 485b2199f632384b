/*
 * Renders a small lit scene with a button offscreen and checks the captured pixels, the number of
 * draw calls, a written screenshot and the way pointer presses reach the interface. SetUp builds
 * the scene and runs frames until the event system accepts presses. A test then changes the scene
 * or the pointer, runs at least one frame and reads pixels by screen position or by world point.
 * Input is shared by the whole process, so a test that presses the pointer also releases it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <glm/geometric.hpp>
#include <stb_image.h>

#include "runtime/app/Application.h"
#include "runtime/imgui/GUI.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/GraphicRaycaster.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/platform/OffscreenFixture.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

// The material is a new object on every call, even for equal colours, and it is lit because no
// second argument is given. The result belongs to no scene yet: the caller passes it to Load or
// AddRoot.
std::shared_ptr<GameObject> MakeRenderable(const std::string& name, const std::string& mesh, glm::vec4 color) {
    auto object = GameObject::Create(name);
    auto renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(Primitives::ByName(mesh));
    renderer->SetMaterial(std::make_shared<Material>(color));
    return object;
}

// Draws one immediate-mode box over the top left of the screen.
class AdBox : public Component {
public:
    // Covers x 10 to 210 and y 10 to 110, so the point (100, 60) is inside it and (400, 60) is
    // outside.
    void OnGUI() override { GUI::Box(ScreenRect{10.f, 10.f, 200.f, 100.f}, "AD"); }
};

using offscreen_test::Pixel;

// A lit red box on a grey ground, seen from above and behind, with a green button at the bottom.
class OffscreenFrame : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        std::string error;
        platform = offscreen_test::StartOffscreen(engine.Get(), error);
        // A skip in SetUp keeps the test body from running with null pointers.
        if (!platform) GTEST_SKIP() << "no offscreen GL here: " << error;

        auto cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>().get();
        cameraObject->GetTransform().SetPosition({0.f, 3.f, -8.f});
        cameraObject->GetTransform().LookAt({0.f, 0.5f, 0.f});

        auto lightObject = GameObject::Create("Sun");
        lightObject->AddComponent<Light>();
        // The light comes down towards +x and +z, moving half a unit along each for every unit of
        // height, which places the box's shadow behind it and to its right.
        lightObject->GetTransform().SetForward(glm::normalize(glm::vec3(1.f, -2.f, 1.f)));
        RenderSettings::SetAmbient({0.3f, 0.3f, 0.3f});

        auto ground = MakeRenderable("Ground", "Plane", {0.8f, 0.8f, 0.8f, 1.f});
        auto box = MakeRenderable("Box", "Box", {0.9f, 0.1f, 0.1f, 1.f});
        box->GetTransform().SetPosition({0.f, 0.5f, 0.f});

        auto canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<GraphicRaycaster>();
        auto buttonObject = GameObject::Create("StartButton");
        auto rect = buttonObject->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 0.f};
        rect->sizeDelta = {400.f, 150.f};
        rect->anchoredPosition = {0.f, 200.f};
        buttonObject->AddComponent<Image>()->SetColor({0.1f, 0.8f, 0.2f, 1.f});
        button = buttonObject->AddComponent<Button>().get();
        auto labelObject = GameObject::Create("Label");
        auto labelRect = labelObject->AddComponent<RectTransform>();
        labelRect->anchorMin = {0.f, 0.f};
        labelRect->anchorMax = {1.f, 1.f};
        labelRect->sizeDelta = {0.f, 0.f};
        auto label = labelObject->AddComponent<Text>();
        label->SetText("START");
        label->SetFontSize(60);
        label->SetColor({1.f, 1.f, 1.f, 1.f});
        label->SetAlignment(TextAnchor::MiddleCenter);
        // The label is stretched over the whole button, so it is kept out of pointer hits that are
        // meant for the button.
        label->SetRaycastTarget(false);
        labelObject->SetParent(buttonObject.get(), false);
        buttonObject->SetParent(canvasObject.get(), false);

        engine.Load({cameraObject, lightObject, ground, box, canvasObject});
        // Presses on the interface are held off for a while after loading. Without the wait below,
        // a press made by a test could be dropped.
        engine.Frames(2);
        while (EventSystem::Current()->UiPressesHeldOff()) engine.Frames(1);
    }

    Pixel At(glm::vec2 p) const { return offscreen_test::At(*platform, p); }
    Pixel AtWorld(glm::vec3 world) const { return offscreen_test::AtWorld(*platform, *camera, world); }

    testing_support::TestEngine engine;
    std::shared_ptr<Platform> platform;
    Camera* camera = nullptr;
    Button* button = nullptr;
};

TEST_F(OffscreenFrame, PixelsShowSkyBoxShadowAndButton) {
    ASSERT_EQ(platform->CapturedWidth(), 540);
    ASSERT_EQ(platform->CapturedHeight(), 960);

    // Nothing is drawn in this corner, so it shows the camera's background colour.
    Pixel sky = At({20.f, 20.f});
    EXPECT_NEAR(sky.r, 48, 2);
    EXPECT_NEAR(sky.g, 77, 2);
    EXPECT_NEAR(sky.b, 120, 2);

    // Light and ambient scale the colour, so the red of 0.9 is tested as a ratio to the 0.1 of the
    // other channels and not as an exact value.
    Pixel face = AtWorld({0.f, 0.5f, -0.5f});  // the face towards the camera
    EXPECT_GT(face.r, 2 * face.g);
    EXPECT_GT(face.r, 2 * face.b);
    EXPECT_GT(face.r, 60);

    Pixel litGround = AtWorld({-2.5f, 0.f, 1.f});
    // Going back from here against the light, x and z drop to 0.5 at height 0.6, which is on the
    // box's side, so the point is shaded. The lit spot is on the other side of the box.
    Pixel shadow = AtWorld({0.8f, 0.f, 0.8f});
    EXPECT_LT(shadow.r, litGround.r * 0.7) << "lit " << litGround.r << " shadow " << shadow.r;
    EXPECT_NEAR(shadow.r, shadow.g, 3);  // grey ground, not the box

    Pixel green = At({180.f, 860.f});
    EXPECT_GT(green.g, 150);
    EXPECT_LT(green.r, 60);

    Pixel letter = At({270.f, 860.f});  // inside the label's glyphs or between them: never the sky
    EXPECT_GT(letter.g, 150);

    EXPECT_GT(platform->GetRenderer().DrawCalls(), 0);
    // Shadow pass and colour pass per mesh, then the interface in one call per texture.
    EXPECT_LE(platform->GetRenderer().DrawCalls(), 2 * 2 + 2);

    // The process id keeps test runs that share the temporary folder from overwriting each other's
    // file.
    auto path = std::filesystem::temp_directory_path() / ("rg-frame-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(platform->WriteScreenshot(path.string()));
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Row 860, column 180, four bytes a pixel, plus 1 for green. It must match the captured pixel
    // at the same place, which also shows that the file is not upside down.
    EXPECT_NEAR(png[(size_t(860) * w + 180) * 4 + 1], green.g, 1);
    stbi_image_free(png);
    std::filesystem::remove(path);
}

TEST_F(OffscreenFrame, AlikeRenderersShareADrawAllAppear) {
    // The box from SetUp is already in this count. The twins have its mesh and an equal colour but
    // separate material objects, so they can share its draw only if materials are compared by
    // look.
    int before = platform->GetRenderer().DrawCalls();
    std::vector<glm::vec3> spots = {{-2.f, 0.5f, 2.f}, {2.f, 0.5f, 2.f}, {-1.5f, 0.5f, -2.f}};
    for (const glm::vec3& at : spots) {
        auto twin = MakeRenderable("Twin", "Box", {0.9f, 0.1f, 0.1f, 1.f});
        twin->GetTransform().SetPosition(at);
        engine.Get().Scenes().ActiveScene()->AddRoot(twin);
    }
    engine.Frames(1);
    EXPECT_EQ(platform->GetRenderer().DrawCalls(), before);  // same mesh and look: no extra calls
    for (const glm::vec3& at : spots) {
        // Half a unit towards the camera from the centre is the middle of the near face. It shows
        // that every twin is drawn at its own place and not merely counted.
        Pixel face = AtWorld(at - glm::vec3(0.f, 0.f, 0.5f));
        EXPECT_GT(face.r, 2 * face.g) << at.x << "," << at.z;
    }
}

TEST_F(OffscreenFrame, ImmediateModeGuiIsDrawnOverTheScene) {
    Pixel before = At({100.f, 60.f});
    engine.Get().AddSubsystem(std::make_shared<ImGuiLayer>());
    auto gui = GameObject::Create("Ad");
    gui->AddComponent<AdBox>();
    engine.Get().Scenes().ActiveScene()->AddRoot(gui);
    int calls = platform->GetRenderer().DrawCalls();
    engine.Frames(2);
    Pixel after = At({100.f, 60.f});
    // The box's own colour does not matter here: the three channel differences together must be
    // clearly more than rounding.
    EXPECT_GT(std::abs(after.r - before.r) + std::abs(after.g - before.g) + std::abs(after.b - before.b), 30);
    EXPECT_GT(platform->GetRenderer().DrawCalls(), calls);
    EXPECT_EQ(At({400.f, 60.f}).b, before.b);  // outside the box the sky is untouched

    // The button under a full-screen window is not pressed through it.
    auto cover = GameObject::Create("Cover");
    struct FullScreen : Component {
        void OnGUI() override { GUI::Box(ScreenRect{0.f, 0.f, 540.f, 960.f}, "AD"); }
    };
    cover->AddComponent<FullScreen>();
    engine.Get().Scenes().ActiveScene()->AddRoot(cover);
    // The pointer is moved there first and two frames are run, so the window is already drawn
    // under it when the press comes.
    Input::PointerMove({180.f, 860.f});
    engine.Frames(2);
    Input::PointerDown({180.f, 860.f});
    engine.Frames(1);
    EXPECT_FALSE(button->IsPressed());
    Input::PointerUp({180.f, 860.f});
    engine.Frames(1);
}

TEST_F(OffscreenFrame, MaterialsSwapUnlitShowExactColour) {
    // The false below makes the material unlit, so the colour arrives unchanged: 0.2 * 255 = 51
    // and 0.4 * 255 = 102.
    auto* box = engine.Get().FindGameObject("Box")->GetComponent<MeshRenderer>();
    box->SetMaterial(std::make_shared<Material>(glm::vec4(0.2f, 0.4f, 1.f, 1.f), false));
    engine.Frames(1);
    Pixel face = AtWorld({0.f, 0.5f, -0.5f});
    EXPECT_NEAR(face.r, 51, 2);
    EXPECT_NEAR(face.g, 102, 2);
    EXPECT_NEAR(face.b, 255, 2);

    // A texture multiplies the colour: a white material with a yellow 1x1 image draws yellow.
    auto textured = std::make_shared<Material>(glm::vec4(1.f), false);
    textured->SetTexture(Texture::Solid(255, 255, 0));
    box->SetMaterial(textured);
    engine.Frames(1);
    face = AtWorld({0.f, 0.5f, -0.5f});
    EXPECT_GT(face.r, 250);
    EXPECT_GT(face.g, 250);
    EXPECT_LT(face.b, 5);
}

TEST_F(OffscreenFrame, PressedButtonIsTintedInTheFrame) {
    Input::PointerDown({180.f, 860.f});
    engine.Frames(1);
    EXPECT_TRUE(button->IsPressed());
    Pixel pressed = At({180.f, 860.f});
    // The button's green is 0.8 * 255 = 204, so the pressed look has to be below about 173.
    EXPECT_LT(pressed.g, 0.85 * 204);
    Input::PointerUp({180.f, 860.f});
    engine.Frames(2);
    EXPECT_FALSE(button->IsPressed());
}

}  // namespace
