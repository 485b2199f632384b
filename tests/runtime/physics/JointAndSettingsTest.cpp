/*
 * Covers three parts of the physics code: a ragdoll joint read from scene text, the layer
 * collision settings, and the triangles collected from colliders for navigation. The joint test
 * lets the scene run and then measures the pose. The other two read their results without stepping
 * any frames.
 */
#include <glm/geometric.hpp>

#include "runtime/assets/Assets.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/physics/CharacterJoint.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/PhysicsSettings.h"
#include "tests/runtime/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

class JointTest : public PhysicsFixture {};

// The parts meet at one point. The upper box is centred at y = 5 and 1 high, so it ends at 4.5;
// the lower part sits at 5 - 1 = 4 and its anchor 0.5 higher, at 4.5 too. The joint names the
// upper body by its id, not its name.
constexpr const char* kArm = R"({"objects": [
  {"id": "upper", "name": "Upper", "position": [0, 5, 0], "components": [
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "BoxCollider", "size": [0.3, 1, 0.3]}],
   "children": [
     {"id": "lower", "name": "Lower", "position": [0, -1, 0], "components": [
        {"type": "Rigidbody", "mass": 2},
        {"type": "CapsuleCollider", "radius": 0.15, "height": 1},
        {"type": "CharacterJoint", "connectedBody": "upper", "anchor": [0, 0.5, 0],
         "axis": [0, 1, 0], "swingAxis": [1, 0, 0], "lowTwistLimit": -10, "highTwistLimit": 10,
         "swing1Limit": 30, "swing2Limit": 30}]}]}]})";

TEST_F(JointTest, SceneRagdollJointHoldsAtAnchor) {
    auto roots = runtime::SceneLoader::LoadSceneText(kArm, "arm");
    ASSERT_EQ(roots.size(), 1u);
    engine.Load(roots);
    runtime::GameObject* lower = roots[0]->FindChild("Lower");
    ASSERT_NE(lower, nullptr);
    auto* joint = lower->GetComponent<runtime::CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetSwing1Limit(), 30.f);
    // A sideways push, so that the joint and its swing limit have something to hold against during
    // the 2 s that follow.
    lower->GetComponent<runtime::Rigidbody>()->SetVelocity({3, 0, 0});
    Frames(120);
    EXPECT_TRUE(joint->IsConnected());
    // The scene gives no connected anchor; it is worked out from the joint's own: the offset -1
    // plus the anchor 0.5 is -0.5 in the upper part's space.
    EXPECT_NEAR(glm::length(joint->GetConnectedAnchor() - glm::vec3(0, -0.5f, 0)), 0.f, 1e-4f);
    glm::vec3 anchorWorld = lower->GetTransform().TransformPoint(joint->GetAnchor());
    glm::vec3 upperBottom = roots[0]->GetTransform().TransformPoint({0, -0.5f, 0});
    EXPECT_LT(glm::length(anchorWorld - upperBottom), 0.05f) << "the joint keeps the parts together";
    // The swing limit keeps the lower part from swinging beyond about 30 degrees off the vertical.
    glm::vec3 down = glm::normalize(lower->GetTransform().GetPosition() - upperBottom);
    // Straight down counts as 0 degrees. The clamp keeps a length rounded slightly above one from
    // making acos give NaN, and 40 leaves 10 degrees for the limit to give under load.
    EXPECT_LT(glm::degrees(std::acos(std::clamp(-down.y, -1.f, 1.f))), 40.f);
}

TEST(PhysicsSettingsTest, ProjectFileAndLayerMatrix) {
    testing_support::TestEngine engine;
    runtime::PhysicsSystem physics;
    EXPECT_EQ(physics.GetGravity(), glm::vec3(0, -9.81f, 0));
    EXPECT_EQ(physics.Settings().GetPath(), "resources/PhysicsSettings.json");
    runtime::PhysicsSettings settings;
    EXPECT_TRUE(settings.LayersCollide(9, 10));
    // Set as (9, 10) and read back as (10, 9): the pair has no order. Layer 9 with itself is
    // another pair and keeps colliding.
    settings.SetLayersCollide(9, 10, false);
    EXPECT_FALSE(settings.LayersCollide(10, 9));
    EXPECT_TRUE(settings.LayersCollide(9, 9));
    EXPECT_EQ(settings.CollisionMask(9) & (1u << 10), 0u);
    // Layers run from 0 to 31, one for each bit of the mask. A number outside that range collides
    // with nothing.
    EXPECT_FALSE(settings.LayersCollide(-1, 3));
    EXPECT_FALSE(settings.LayersCollide(3, 32));
}

class StaticGeometryTest : public PhysicsFixture {};

TEST_F(StaticGeometryTest, GivesWorldTrianglesWithNavFlag) {
    auto floor = Object("Floor", {0, -0.5f, 0});
    Box(*floor, {10, 1, 10});
    auto pillar = Object("Pillar", {3, 1, 0});
    Box(*pillar, {1, 2, 1})->SetNavigationWalkable(false);
    auto ramp = Object("Ramp", {0, 0, 20});
    // The second triangle uses index 7, but there are only four vertices.
    ramp->AddComponent<runtime::MeshCollider>()->SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {9, 9, 9}}, {0, 1, 2, 0, 1, 7});
    auto crate = Object("Crate", {0, 5, 0});
    Box(*crate, {1, 1, 1});
    Body(*crate);
    auto mover = Object("Mover", {0, 5, 5});
    Box(*mover, {1, 1, 1});
    Body(*mover, true);
    auto zone = Object("Zone", {0, 0, 0});
    Box(*zone, {1, 1, 1}, true);
    Load();
    auto geometry = Physics().CollectStaticGeometry();
    std::vector<std::string> names;
    for (auto& g : geometry) names.push_back(g.collider->GetGameObject().GetName());
    // Crate is missing because its body is dynamic, and Zone because it is a trigger. Mover stays
    // in, as a kinematic body counts as static here. The order is that of creation.
    EXPECT_EQ(names, (std::vector<std::string>{"Floor", "Pillar", "Ramp", "Mover"}));

    const auto& box = geometry[0];
    EXPECT_TRUE(box.walkable);
    EXPECT_FALSE(geometry[1].walkable);
    // 6 faces of 2 triangles with 3 indices each.
    ASSERT_EQ(box.indices.size(), 36u);
    for (size_t i = 0; i < box.indices.size(); i += 3) {
        glm::vec3 a = box.vertices[box.indices[i]], b = box.vertices[box.indices[i + 1]], c = box.vertices[box.indices[i + 2]];
        glm::vec3 normal = glm::cross(b - a, c - a);
        // The normal from the winding must point the same way as the line from the box's centre to
        // the triangle's middle, which means that the triangles face outwards.
        EXPECT_GT(glm::dot(normal, (a + b + c) / 3.f - glm::vec3(0, -0.5f, 0)), 0.f) << "triangle " << i / 3;
    }
    float top = -1e9f;
    for (auto& v : box.vertices) top = std::max(top, v.y);
    EXPECT_FLOAT_EQ(top, 0.f);

    const auto& mesh = geometry[2];
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2})) << "the triangle with a bad index is dropped";
    // Vertices come in world space: z = 1 in the mesh plus 20 from the object.
    EXPECT_EQ(mesh.vertices[1], glm::vec3(0, 0, 21));
}

}  // namespace
