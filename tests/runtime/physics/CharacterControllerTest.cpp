/*
 * Moves a character capsule by direct calls to Move and checks where it ends up, what it touched
 * and how fast it counts as moving. Move takes effect at once, so most tests run no frames after
 * loading. The numbers rest on a capsule reaching 1 unit down from its centre and 0.5 to the side.
 */
#include "runtime/physics/CharacterController.h"
#include "runtime/time/Time.h"
#include "tests/runtime/physics/PhysicsFixture.h"

using namespace physics_test;
using runtime::CharacterController;

namespace {

class CharacterControllerTest : public PhysicsFixture {
protected:
    // Goes through Object, so the controller's object joins the roots and must be made before
    // Load.
    CharacterController* Controller(const glm::vec3& position) {
        auto object = Object("Walker", position);
        return object->AddComponent<CharacterController>().get();
    }
};

TEST_F(CharacterControllerTest, FallsAndReportsGrounded) {
    Ground();
    auto* controller = Controller({0, 3, 0});
    Load();
    EXPECT_FALSE(controller->IsGrounded());
    // 30 moves of 0.2 ask for 6 units down where 2 are free, so the ground has to stop the
    // capsule.
    for (int i = 0; i < 30; ++i) controller->Move({0, -0.2f, 0});
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_TRUE(controller->GetCollisionFlags() & runtime::CollisionBelow);
    float y = controller->GetTransform().GetPosition().y;
    EXPECT_GT(y, 1.f);
    EXPECT_LT(y, 1.f + controller->GetSkinWidth() + 0.02f);

    // A small step down while resting still finds the ground (gravity pulls a little every step).
    controller->Move({0.1f, -0.004f, 0});
    EXPECT_TRUE(controller->IsGrounded());
    controller->Move({0, 1.f, 0});
    EXPECT_FALSE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, SlidesAlongWallNotThrough) {
    Ground();
    auto wall = Object("Wall", {2, 1, 0});
    Box(*wall, {1, 2, 20});
    auto* controller = Controller({0, 1.1f, 0});
    Load();
    // The velocity check at the end divides by the delta time, which is the one of this frame.
    engine.Get().RunFrame();
    for (int i = 0; i < 20; ++i) controller->Move({0.5f, -0.05f, 0.5f});
    glm::vec3 at = controller->GetTransform().GetPosition();
    // The wall's face is at 2 - 0.5 = 1.5, and the capsule's radius holds its centre back at x =
    // 1.
    EXPECT_LT(at.x, 1.5f - 0.5f + 0.01f) << "stops at the wall's face";
    // 20 moves of 0.5 ask for 10 units along z, so losing more than 2 of them to the wall fails.
    EXPECT_GT(at.z, 8.f) << "the blocked part of the motion turns into sliding";
    EXPECT_TRUE(controller->GetCollisionFlags() & runtime::CollisionSides);

    glm::vec3 before = controller->GetTransform().GetPosition();
    controller->Move({0, 0, 0.5f});
    glm::vec3 moved = controller->GetTransform().GetPosition() - before;
    EXPECT_NEAR(controller->GetVelocity().z, moved.z / runtime::Time::DeltaTime(), 1e-3f);
    EXPECT_NEAR(moved.z, 0.5f, 1e-3f);
}

TEST_F(CharacterControllerTest, StepsOutOfTheGround) {
    Ground();
    auto* controller = Controller({0, 0.6f, 0});  // the capsule's bottom 0.4 below the ground's top
    Load();
    // The moves themselves only point down, so any rise comes from the controller freeing itself
    // from the overlap.
    for (int i = 0; i < 5; ++i) controller->Move({0, -0.01f, 0});
    EXPECT_GT(controller->GetTransform().GetPosition().y, 0.99f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, DisabledDoesNotMove) {
    auto* controller = Controller({0, 3, 0});
    Load();
    controller->SetEnabled(false);
    controller->Move({1, 0, 0});
    EXPECT_EQ(controller->GetTransform().GetPosition(), glm::vec3(0, 3, 0));
}

}  // namespace
