/*
 * Checks how a screen point is cast through a camera onto an endless horizontal or vertical plane.
 * Each test places and turns the camera, throws a ray, mostly through the screen centre, and
 * compares the hit flag and point with values worked out by hand. Misses matter as much as hits,
 * because the ray object keeps its last point between throws while the caller's output is cleared.
 */
#include <gtest/gtest.h>

#include "engine/exceptions/ArgumentNullException.h"
#include "engine/physic/CrossRay.h"
#include "runtime/app/Application.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

// A camera at the origin looking along +Z, a 1080 x 1920 screen.
class CrossRayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With this size the point (540, 960) used throughout is the screen centre, so its ray
        // follows the camera's forward direction.
        runtime::Screen::SetSize(1080, 1920);
        auto object = runtime::GameObject::Create("Camera");
        camera = object->AddComponent<runtime::Camera>().get();
        engine.Load({object});
    }
    testing_support::TestEngine engine;
    // Does not own the camera: the object pointer in SetUp is local, so the component lives on
    // through the loaded scene.
    runtime::Camera* camera = nullptr;
};

TEST_F(CrossRayTest, PlanesSitAtTheirSignedOffsets) {
    camera->GetTransform().SetPosition({0.f, 20.f, 0.f});
    camera->GetTransform().SetEulerAngles({90.f, 0.f, 0.f});  // straight down
    CrossRay horizontal(camera, NormalAxis::Horizontal, 5.f);
    // Starts at 9, so an output that was never written would fail the check for 5.
    glm::vec3 point(9.f);
    EXPECT_TRUE(horizontal.ThrowRaycast({540.f, 960.f, 0.f}, point));
    EXPECT_TRUE(horizontal.isReached);
    EXPECT_NEAR(point.y, 5.f, 1e-3f);
    EXPECT_NEAR(horizontal.point.x, 0.f, 1e-3f);

    camera->GetTransform().SetPosition({0.f, 0.f, 10.f});
    camera->GetTransform().SetEulerAngles({0.f, 180.f, 0.f});  // looking along -Z
    CrossRay vertical(camera, NormalAxis::Vertical, 5.f);
    vertical.ThrowRaycast(glm::vec3(540.f, 960.f, 0.f));
    EXPECT_TRUE(vertical.isReached);
    // An offset of 5 puts the vertical plane at z = -5, while the horizontal one lies at y = +5:
    // the sign is reversed for this axis.
    EXPECT_NEAR(vertical.point.z, -5.f, 1e-3f);
}

TEST_F(CrossRayTest, ParallelOrBehindMissKeepsLastPoint) {
    camera->GetTransform().SetPosition({0.f, 20.f, 0.f});
    camera->GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
    CrossRay ray(camera, NormalAxis::Horizontal, 0.f);
    ray.ThrowRaycast(glm::vec3(540.f, 960.f, 0.f));
    ASSERT_TRUE(ray.isReached);
    glm::vec3 last = ray.point;

    camera->GetTransform().SetPosition({0.f, 0.f, -10.f});
    camera->GetTransform().SetEulerAngles({0.f, 0.f, 0.f});  // the centre ray runs along the plane y = 0
    // Starts at a nonzero value to prove that a miss writes zero to the output, although ray.point
    // keeps the earlier hit.
    glm::vec3 out(7.f);
    EXPECT_FALSE(ray.ThrowRaycast({540.f, 960.f, 0.f}, out));
    EXPECT_FALSE(ray.isReached);
    EXPECT_EQ(ray.point, last);
    EXPECT_EQ(out, glm::vec3(0.f));

    camera->GetTransform().SetPosition({0.f, 5.f, 0.f});
    camera->GetTransform().SetEulerAngles({-90.f, 0.f, 0.f});  // looking up, the plane is behind
    EXPECT_FALSE(ray.ThrowRaycast({540.f, 960.f, 0.f}, out));
    EXPECT_EQ(ray.point, last);

    runtime::Input::PointerMove({540.f, 0.f});  // top edge: looks further up still
    // Without an argument the ray goes through the current pointer position, set on the line
    // above.
    ray.ThrowRaycast();
    EXPECT_FALSE(ray.isReached);
}

TEST_F(CrossRayTest, NoCameraRefusedUnknownAxesUnset) {
    EXPECT_THROW(CrossRay(nullptr, NormalAxis::Horizontal, 0.f), Exceptions::ArgumentNullException);
    // An axis value outside the enum leaves the plane's normal at zero, so no ray can meet it and
    // the throw reports a miss.
    CrossRay odd(camera, static_cast<NormalAxis>(7), 3.f);
    EXPECT_EQ(odd.GetPlane().normal, glm::vec3(0.f));
    // The temporary output lives until the end of the full expression, long enough for the call.
    EXPECT_FALSE(odd.ThrowRaycast({540.f, 960.f, 0.f}, *std::make_unique<glm::vec3>()));
    auto outline = CrossRay(camera, NormalAxis::Horizontal, 2.f).OnDrawGizmosSelected();
    // The outline is a square reaching 20 units each way at the plane's height. The start of its
    // first edge and the end of its second are opposite corners.
    EXPECT_EQ(outline[0].first, glm::vec3(-20.f, 2.f, -20.f));
    EXPECT_EQ(outline[1].second, glm::vec3(20.f, 2.f, 20.f));
}

}  // namespace
