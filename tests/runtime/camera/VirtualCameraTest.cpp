#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "runtime/camera/CameraBrain.h"
#include "runtime/camera/VirtualCamera.h"
#include "runtime/render/Camera.h"
#include "runtime/time/Random.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

// A main camera with a 1 s blend, a target, and two virtual cameras placed apart.
class VirtualCameras : public ::testing::Test {
protected:
    void SetUp() override {
        CameraBrain::Install(engine.Get());
        auto cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>().get();
        cameraObject->AddComponent<CameraBrainSettings>()->SetDefaultBlend(1.f);
        target = GameObject::Create("Runner");
        target->GetTransform().SetPosition({0.f, 0.f, 10.f});
        a = MakeVirtual("A", {-10.f, 5.f, 0.f});
        b = MakeVirtual("B", {10.f, 5.f, 0.f});
        b->GetGameObject().SetActive(false);
        engine.Load({cameraObject, target, aObject, bObject});
    }
    VirtualCamera* MakeVirtual(const char* name, glm::vec3 position) {
        auto object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        auto* virtualCamera = object->AddComponent<VirtualCamera>().get();
        virtualCamera->SetLookAt(&target->GetTransform());
        (aObject ? bObject : aObject) = object;
        return virtualCamera;
    }
    glm::vec3 CameraPosition() const { return camera->GetTransform().GetPosition(); }

    testing_support::TestEngine engine;
    Camera* camera = nullptr;
    std::shared_ptr<GameObject> target, aObject, bObject;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
};

TEST_F(VirtualCameras, FirstCameraCutsInLooksAtTarget) {
    engine.Frames(1);
    EXPECT_EQ(CameraPosition(), glm::vec3(-10.f, 5.f, 0.f));
    glm::vec3 toTarget = glm::normalize(glm::vec3(0.f, 0.f, 10.f) - CameraPosition());
    EXPECT_NEAR(glm::dot(camera->GetTransform().Forward(), toTarget), 1.f, 1e-4f);
}

TEST_F(VirtualCameras, NewestActiveCameraWinsAfterBlend) {
    engine.Frames(1);
    b->GetGameObject().SetActive(true);
    engine.Frames(30);  // half of the one-second blend
    CameraBrain* brain = engine.Get().GetSubsystem<CameraBrain>();
    EXPECT_EQ(brain->ActiveCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 0.f, 0.5f);  // eased half-way
    engine.Frames(31);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 10.f, 1e-4f);

    // Reactivating A makes it the newest again even though it was live all along.
    a->GetGameObject().SetActive(false);
    a->GetGameObject().SetActive(true);
    engine.Frames(61);
    EXPECT_NEAR(CameraPosition().x, -10.f, 1e-4f);
}

TEST_F(VirtualCameras, NewSceneStartsWithoutBlend) {
    engine.Frames(1);
    b->GetGameObject().SetActive(true);
    engine.Frames(10);  // blending from A to B when the scene goes
    auto cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<Camera>().get();
    cameraObject->AddComponent<CameraBrainSettings>()->SetDefaultBlend(1.f);
    auto view = GameObject::Create("Level View");
    view->GetTransform().SetPosition({0.f, 20.f, -5.f});
    view->AddComponent<VirtualCamera>();
    engine.Load({cameraObject, view}, "Next");
    engine.Frames(1);
    EXPECT_FALSE(engine.Get().GetSubsystem<CameraBrain>()->IsBlending());
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0.f, 20.f, -5.f)), 0.f, 1e-4f);
}

// A destroyed or deactivated camera hands back to the next newest.
TEST_F(VirtualCameras, LostCameraHandsBackToNextNewest) {
    camera->GetGameObject().GetComponent<CameraBrainSettings>()->SetDefaultBlend(0.f);
    b->GetGameObject().SetActive(true);
    engine.Frames(1);
    EXPECT_NEAR(CameraPosition().x, 10.f, 1e-4f);
    Object::Destroy(&b->GetGameObject());
    engine.Frames(2);
    EXPECT_NEAR(CameraPosition().x, -10.f, 1e-4f);
    a->GetGameObject().SetActive(false);
    glm::vec3 before = CameraPosition();
    engine.Frames(1);
    EXPECT_EQ(CameraPosition(), before);  // no live camera: the main camera stays where it is
}

TEST_F(VirtualCameras, FollowKeepsTheOffsetWithDamping) {
    a->SetFollow(&target->GetTransform());
    a->SetFollowOffset({0.f, 3.f, -6.f});
    a->SetDamping(0.5f);
    a->SetFieldOfView(40.f);
    engine.Frames(1);
    EXPECT_NEAR(glm::length(CameraPosition() - glm::vec3(0.f, 3.f, 4.f)), 0.f, 1e-4f);  // first frame snaps
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.f);
    target->GetTransform().SetPosition({0.f, 0.f, 20.f});
    engine.Frames(1);
    float z = CameraPosition().z;
    EXPECT_GT(z, 4.f);
    EXPECT_LT(z, 14.f);  // catching up, not there yet
    engine.Frames(120);
    EXPECT_NEAR(CameraPosition().z, 14.f, 1e-2f);
}

TEST_F(VirtualCameras, TargetOffsetsTurnWithHeading) {
    a->SetFollow(&target->GetTransform());
    a->SetFollowOffset({0.f, 3.f, -6.f});
    a->SetOffsetInTargetSpace(true);
    target->GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // facing +X: behind it is -X
    engine.Frames(1);
    EXPECT_NEAR(glm::length(CameraPosition() - glm::vec3(-6.f, 3.f, 10.f)), 0.f, 1e-4f);
}

// A shake moves the camera about the view for its duration, the same way for the same seed,
// and leaves it exactly where the view puts it; a blend after it starts from the steady view.
TEST_F(VirtualCameras, ShakeReplaysAndEndsOnView) {
    CameraBrain* brain = engine.Get().GetSubsystem<CameraBrain>();
    engine.Frames(1);
    const glm::vec3 steady = CameraPosition();
    auto shake = [&](uint64_t seed) {
        Random::InitState(seed);
        brain->Shake(0.5f, 0.5f);
        std::vector<glm::vec3> path;
        for (int frame = 0; frame < 30; ++frame) {
            engine.Frames(1);
            path.push_back(CameraPosition());
        }
        return path;
    };
    const auto first = shake(3);
    float farthest = 0.f;
    for (const glm::vec3& at : first) farthest = std::max(farthest, glm::length(at - steady));
    EXPECT_GT(farthest, 0.1f);
    EXPECT_LE(farthest, 0.5f * std::sqrt(3.f));
    EXPECT_EQ(first.back(), steady) << "over after its half second";
    EXPECT_FALSE(brain->GetShake().IsActive());
    EXPECT_EQ(shake(3), first);
    EXPECT_NE(shake(4), first);

    brain->Shake(2.f, 5.f);
    engine.Frames(10);
    b->GetGameObject().SetActive(true);
    engine.Frames(1);
    brain->Shake(0.f, 0.f);
    engine.Frames(1);
    // Two frames into the one-second blend from A, as if no shake had been.
    const float t = 2.f / 60.f, eased = t * t * (3.f - 2.f * t);
    EXPECT_LT(glm::length(CameraPosition() - glm::vec3(-10.f + 20.f * eased, 5.f, 0.f)), 1e-3f);
}

}  // namespace
