/*
 * Projects points to the screen and casts rays back, using a camera whose position and screen size
 * are fixed, so the expected pixels can be worked out by hand. The projection is checked first
 * along the camera's own axes, then by sending world points to the screen and back through a ray.
 * The remaining tests need no engine: they check the arrays of the built-in meshes and of a tube
 * swept along a polyline, which is then rebuilt in place.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "runtime/app/Application.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Primitives.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

// A camera at (1, 2, -10) looking at the origin, on a headless 1080 x 1920 screen.
class CameraMath : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        auto object = GameObject::Create("Camera");
        camera = object->AddComponent<Camera>().get();
        // The position is set before LookAt, because the direction to the origin depends on where
        // the object stands.
        object->GetTransform().SetPosition({1.f, 2.f, -10.f});
        object->GetTransform().LookAt({0.f, 0.f, 0.f});
        engine.Load({object});
    }
    testing_support::TestEngine engine;
    Camera* camera = nullptr;
};

TEST_F(CameraMath, ScreenRightIsPlusXUpIsPlusY) {
    Transform& t = camera->GetTransform();
    // Ten units straight ahead must land in the middle of the screen, 1080 / 2 = 540 and 1920 / 2
    // = 960, with z giving the depth of 10.
    glm::vec3 ahead = t.GetPosition() + t.Forward() * 10.f;
    glm::vec3 centre = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 540.f, 0.01f);
    EXPECT_NEAR(centre.y, 960.f, 0.01f);
    EXPECT_NEAR(centre.z, 10.f, 1e-3f);
    glm::vec3 right = camera->WorldToScreenPoint(ahead + t.Right());
    glm::vec3 up = camera->WorldToScreenPoint(ahead + t.Up());
    EXPECT_GT(right.x, 600.f);
    EXPECT_NEAR(right.y, 960.f, 0.01f);
    EXPECT_LT(up.y, 900.f);  // screen y grows downwards
    // A point behind the camera is told apart by its negative z.
    EXPECT_LT(camera->WorldToScreenPoint(t.GetPosition() - t.Forward()).z, 0.f);
}

TEST_F(CameraMath, ScreenToRayAndWorldToScreenAgree) {
    const glm::vec3 points[] = {{0.f, 0.f, 0.f}, {3.f, -1.f, 5.f}, {-4.f, 6.f, 20.f}, {0.5f, 0.5f, -8.f}};
    for (const glm::vec3& world : points) {
        glm::vec3 screen = camera->WorldToScreenPoint(world);
        Ray ray = camera->ScreenPointToRay(screen);
        // Taking away the part of the offset that lies along the ray leaves the perpendicular
        // distance from the point to the ray. It must be zero wherever on the line the ray starts.
        glm::vec3 toPoint = world - ray.origin;
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_NEAR(glm::length(toPoint - along * ray.direction), 0.f, 1e-3f) << world.x << "," << world.y;
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    }
    // Corners of the screen are the edges of the field of view.
    camera->SetFieldOfView(90.f);
    // x = 540 is the middle column and y = 0 the top row, so this ray leaves the forward axis by
    // half of the 90 degree vertical field of view.
    Ray top = camera->ScreenPointToRay({540.f, 0.f, 0.f});
    float angle = glm::degrees(std::acos(glm::dot(top.direction, camera->GetTransform().Forward())));
    EXPECT_NEAR(angle, 45.f, 0.01f);
}

TEST(PrimitivesTest, ShapesConsistentWithUnitNormals) {
    for (const char* name : {"Box", "Sphere", "Capsule", "Cylinder", "Plane"}) {
        std::shared_ptr<Mesh> mesh = Primitives::ByName(name);
        ASSERT_TRUE(mesh) << name;
        EXPECT_EQ(mesh->normals.size(), mesh->positions.size()) << name;
        EXPECT_EQ(mesh->uvs.size(), mesh->positions.size()) << name;
        EXPECT_EQ(mesh->indices.size() % 3, 0u) << name;
        for (uint32_t index : mesh->indices) ASSERT_LT(index, mesh->positions.size()) << name;
        for (const glm::vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f) << name;
    }
    glm::vec3 lo, hi;
    Primitives::ByName("Capsule")->Bounds(lo, hi);
    EXPECT_NEAR(hi.y - lo.y, 2.f, 1e-4f);
    EXPECT_NEAR(hi.x - lo.x, 1.f, 1e-3f);
    // Pointers are compared here, not contents: both calls must return the same mesh object.
    EXPECT_EQ(Primitives::ByName("Box"), Primitives::ByName("Box"));  // shared
    EXPECT_EQ(Primitives::ByName("Teapot"), nullptr);
}

TEST(PrimitivesTest, TubeFollowsItsPolylineAtItsRadius) {
    // The fourth point repeats the third, which makes a segment of zero length with no direction
    // of its own.
    std::vector<glm::vec3> line = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {1.f, 1.f, 0.f}, {1.f, 1.f, 0.f}, {2.f, 3.f, 1.f}};
    auto tube = Primitives::Tube(line, 0.1f, 6);
    // A ring has one vertex more than the tube has sides, so 5 points give 5 * 7 = 35 vertices,
    // and 4 segments give 4 * 6 * 2 = 48 triangles.
    ASSERT_EQ(tube->positions.size(), line.size() * 7);
    EXPECT_EQ(tube->TriangleCount(), (line.size() - 1) * 6 * 2);
    for (size_t i = 0; i < line.size(); ++i)
        for (int s = 0; s < 7; ++s) {
            const glm::vec3& p = tube->positions[i * 7 + s];
            ASSERT_NEAR(glm::length(p - line[i]), 0.1f, 1e-4f) << i;
            ASSERT_FALSE(std::isnan(tube->normals[i * 7 + s].x)) << "repeated points must not break the frame";
        }
    uint64_t version = tube->Version();
    line.back() = {5.f, 5.f, 5.f};
    Primitives::UpdateTube(*tube, line, 0.1f, 6);
    EXPECT_GT(tube->Version(), version);
    EXPECT_NEAR(glm::length(tube->positions.back() - line.back()), 0.1f, 1e-4f);
    // A single point has no segment to sweep along, so the update empties the mesh.
    Primitives::UpdateTube(*tube, {{0.f, 0.f, 0.f}}, 0.1f, 6);
    EXPECT_TRUE(tube->positions.empty());
}

}  // namespace
