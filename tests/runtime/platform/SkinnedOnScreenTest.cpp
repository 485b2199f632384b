#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/platform/Platform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GltfImport.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Model.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "tests/runtime/platform/OffscreenFixture.h"
#include "tests/runtime/render/GltfFixture.h"
#include "tests/support/TestEngine.h"

using namespace runtime;
using offscreen_test::Pixel;

namespace {

// The fixture's quad (1 by 1, its top half bound to the "Spine" joint) drawn skinned, in one flat
// colour, over a grey ground lit from straight above.
class SkinnedOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(320, 320);
        std::string error;
        platform = offscreen_test::StartOffscreen(engine.Get(), error);
        if (!platform) GTEST_SKIP() << "no offscreen GL here: " << error;
        gltf_test::Quad quad;
        quad.doc["meshes"][0]["primitives"][0]["attributes"].erase("COLOR_0");
        model = GltfImport::Read("models/Quad.glb", quad.Glb());
    }

    std::shared_ptr<GameObject> MakeCamera(glm::vec3 at, glm::vec3 target) {
        auto object = GameObject::Create("Camera");
        camera = object->AddComponent<Camera>().get();
        camera->SetBackgroundColor({0.f, 0.f, 0.f, 1.f});
        object->GetTransform().SetPosition(at);
        object->GetTransform().LookAt(target);
        return object;
    }

    std::shared_ptr<GameObject> MakeSun() {
        auto object = GameObject::Create("Sun");
        object->AddComponent<Light>();
        object->GetTransform().SetForward({0.f, -1.f, 0.0001f});
        RenderSettings::SetAmbient({0.3f, 0.3f, 0.3f});
        return object;
    }

    std::shared_ptr<GameObject> MakeQuad(glm::vec4 color, bool lit) {
        auto object = GameObject::Create("Quad");
        skin = object->AddComponent<SkinnedMeshRenderer>().get();
        skin->SetModel(model);
        skin->SetMaterial(std::make_shared<Material>(color, lit));
        return object;
    }

    Pixel AtWorld(glm::vec3 world) const { return offscreen_test::AtWorld(*platform, *camera, world); }

    testing_support::TestEngine engine;
    std::shared_ptr<Platform> platform;
    std::shared_ptr<Model> model;
    Camera* camera = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedOnScreen, TheSkinBendsWithItsJointAndTakesASwappedMaterial) {
    // At rest both joints carry the quad 1 to the left: it covers x -1.5..-0.5, y 0..1.
    // Others behind the camera: the renderer gathers several skins' joint matrices a frame.
    std::vector<std::shared_ptr<GameObject>> roots;
    for (int i = 0; i < 5; ++i) {
        roots.push_back(MakeQuad({1.f, 0.f, 0.f, 1.f}, false));
        roots.back()->GetTransform().SetPosition({float(i), 0.f, -10.f});
    }
    auto quad = MakeQuad({0.f, 1.f, 0.f, 1.f}, false);
    roots.push_back(quad);
    roots.push_back(MakeCamera({-1.f, 0.5f, -4.f}, {-1.f, 0.5f, 0.f}));
    engine.Load(roots);
    ASSERT_EQ(skin->Joints().size(), 2u);
    GameObject* spine = quad->FindChild("Hips/Spine");
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(skin->Joints()[1], spine);
    engine.Frames(1);
    Pixel upperLeft = AtWorld({-1.4f, 0.9f, 0.f});
    EXPECT_EQ(upperLeft.g, 255);
    EXPECT_EQ(upperLeft.r, 0);
    EXPECT_EQ(AtWorld({-1.8f, 0.5f, 0.f}).g, 0);

    // A quarter turn of the spine folds the top edge onto the middle line: the upper left corner
    // empties, the foot stays.
    spine->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 0.f, 1.f)));
    skin->SetMaterial(std::make_shared<Material>(glm::vec4(0.5f, 0.5f, 0.5f, 1.f), false));
    engine.Frames(1);
    EXPECT_EQ(AtWorld({-1.4f, 0.9f, 0.f}).g, 0);
    Pixel foot = AtWorld({-1.f, 0.1f, 0.f});
    EXPECT_NEAR(foot.r, 128, 2);
    EXPECT_NEAR(foot.g, 128, 2);
}

TEST_F(SkinnedOnScreen, CastsAShadow) {
    // Laid flat 1 above the ground (the quad spans z 0..1), the skin shades the ground below it.
    auto quad = MakeQuad({1.f, 0.f, 0.f, 1.f}, true);
    quad->GetTransform().SetPosition({0.f, 1.f, 0.f});
    quad->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f)));
    auto ground = GameObject::Create("Ground");
    auto renderer = ground->AddComponent<MeshRenderer>();
    renderer->SetMesh(Primitives::ByName("Plane"));
    renderer->SetMaterial(std::make_shared<Material>(glm::vec4(0.8f, 0.8f, 0.8f, 1.f)));
    engine.Load({MakeCamera({-1.f, 0.5f, -3.f}, {-1.f, 0.f, 1.5f}), MakeSun(), quad, ground});
    engine.Frames(1);
    Pixel shade = AtWorld({-1.f, 0.f, 0.5f});
    Pixel lit = AtWorld({-1.f, 0.f, 2.5f});
    EXPECT_LT(shade.r, lit.r * 0.7) << "lit " << lit.r << " shade " << shade.r;
    EXPECT_NEAR(shade.r, shade.g, 3);  // the ground, not the red skin
}

}  // namespace
