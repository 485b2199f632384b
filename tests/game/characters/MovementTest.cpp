/*
 * Puts a character with one kind of movement into a loaded scene and checks the position, velocity
 * or agent state that the movement leaves behind. The fixture loads a scene with a single root
 * object, and Spawn hangs a complete walker under that root. Most tests then call Move, Look or
 * ControllerMovement themselves with a chosen time step, so the expected numbers follow from speed
 * times time without any frame running in between. The forward-walking test leaves the driving to
 * engine frames instead. The settings object is shared between fixture and walker, so a test that
 * wants other starting values changes it before Spawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "game/characters/Character.h"
#include "game/characters/CharacterSettings.h"
#include "game/characters/DestinationNavMesh.h"
#include "game/characters/DestinationPhysics.h"
#include "game/characters/DestinationTransfrom.h"
#include "game/characters/DirectionController.h"
#include "game/characters/DirectionPhysics.h"
#include "game/characters/drivers/PlayerControllerMovement.h"
#include "runtime/nav/NavMeshAgent.h"
#include "runtime/physics/CharacterController.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

using characters::Character;
using runtime::GameObject;

namespace {

class MovementTest : public ::testing::Test {
protected:
    MovementTest() {
        // The physics subsystem has to be in place before the scene loads and the first frame
        // runs, since the walkers bring bodies and controllers.
        engine.Get().AddSubsystem(std::make_shared<runtime::PhysicsSystem>());
        root = GameObject::Create("root");
        engine.Load({root});
        engine.Frames(1);
    }

    // A character at a position whose object carries the movement M (and what M needs first).
    template <class M, class... Needs>
    M& Spawn(const glm::vec3& position, bool wake = true) {
        auto object = GameObject::Create("walker");
        object->GetTransform().SetPosition(position);
        (object->AddComponent<Needs>(), ...);
        // The fold above has already added the needed components in the order given, so a
        // Rigidbody or CharacterController is on the object before its movement arrives.
        auto movement = object->AddComponent<M>();
        auto character = object->AddComponent<Character>();
        character->SetSettings(settings);
        // The walker joins the loaded scene after its components and settings are complete. From
        // here the scene keeps it alive, because the local pointers end with Spawn while the
        // returned reference is still used.
        object->SetParent(root.get());
        if (wake) character->WakeUp();
        return *movement;
    }

    testing_support::TestEngine engine;
    std::shared_ptr<GameObject> root;
    std::shared_ptr<characters::CharacterSettings> settings = std::make_shared<characters::CharacterSettings>();
};

// Without a destination the movement counts as being on position, so even a one-second Move
// neither shifts the character nor reports an arrival.
TEST_F(MovementTest, NoDestinationKeepsCharacterStill) {
    auto& movement = Spawn<characters::DestinationTransfrom>({2, 0, 3});
    int reached = 0;
    movement.AddHandleRechead([&] { ++reached; });
    EXPECT_TRUE(movement.IsOnPosition());
    EXPECT_FALSE(movement.AllowMove());
    movement.Move(1.f);
    EXPECT_EQ(movement.GetTransform().GetPosition(), glm::vec3(2, 0, 3));
    EXPECT_EQ(reached, 0);
}

// At the starting speed of 5 units a second, a 0.1 s step covers 0.5. A target 1 unit away is
// therefore half reached after one step and reached after the second.
TEST_F(MovementTest, TransformWalksAtSpeedArrivesOnce) {
    auto& movement = Spawn<characters::DestinationTransfrom>({0, 0, 0});
    int reached = 0;
    movement.AddHandleRechead([&] { ++reached; });
    movement.SetDestination({1, 0, 0});
    movement.Move(0.1f);
    EXPECT_NEAR(movement.GetTransform().GetPosition().x, 0.5f, 1e-5f);
    EXPECT_FALSE(movement.isReached());
    movement.Move(0.1f);
    EXPECT_TRUE(movement.isReached());
    EXPECT_EQ(reached, 1);
    // A further step after arrival must not run the handler again or push the character past the
    // target.
    movement.Move(0.1f);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(movement.GetTransform().GetPosition(), glm::vec3(1, 0, 0));
}

// Speed 0 rules out walking, so a change of position can only come from the snap: 0.02 away stays
// put, 0.009 away lands exactly on the target.
TEST_F(MovementTest, SnapsWithinOneHundredth) {
    auto& movement = Spawn<characters::DestinationTransfrom>({0, 0, 0});
    movement.SetMovingSpeed(0.f);
    int reached = 0;
    movement.AddHandleRechead([&] { ++reached; });

    movement.SetDestination({0.02f, 0, 0});
    movement.Move(1.f);
    EXPECT_FALSE(movement.isReached()) << "0.02 away is not there yet";
    movement.SetDestination({0.009f, 0, 0});
    movement.Move(1.f);
    EXPECT_TRUE(movement.isReached());
    EXPECT_EQ(movement.GetTransform().GetPosition(), glm::vec3(0.009f, 0, 0));
    // A new destination arms the handler again even at zero distance, which makes this the second
    // arrival.
    movement.SetDestination(movement.GetTransform().GetPosition());
    movement.Move(1.f);
    EXPECT_EQ(reached, 2);
}

// Height is dropped from a direction: (0, 5, 0) becomes zero and gives nothing to look at, while
// (1, 3, 0) becomes (1, 0, 0). IsLooking turns true once the turn is complete, not while it is
// still to be made.
TEST_F(MovementTest, DirectionsAreFlatAndTurningFollows) {
    auto& movement = Spawn<characters::DestinationTransfrom>({0, 0, 0});
    movement.SetDirection({0, 5, 0});
    EXPECT_EQ(movement.direction(), glm::vec3(0.f));
    EXPECT_FALSE(movement.AllowLook());

    movement.SetDirection({1, 3, 0});
    EXPECT_EQ(movement.direction(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(movement.AllowLook());
    EXPECT_FALSE(movement.IsLooking());
    movement.SetLookingSpeed(100.f);
    movement.Look(1.f);
    EXPECT_TRUE(movement.IsLooking());
    // The dot product of two unit vectors is 1 when they point the same way.
    EXPECT_NEAR(glm::dot(movement.GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.f, 1e-5f);
}

// Horizontal speed is the full 5 while the target is far away and shrinks with the distance inside
// one unit. The fall of -3 set on the body must survive both cases.
TEST_F(MovementTest, PhysicsKeepsFallSlowsWithinOneUnit) {
    auto& movement = Spawn<characters::DestinationPhysics, runtime::Rigidbody>({0, 0, 0});
    runtime::Rigidbody& body = *movement.rigid();
    body.SetVelocity({0, -3, 0});
    movement.SetDestination({10, 0, 0});
    movement.Move(0.02f);
    EXPECT_NEAR(body.GetVelocity().x, 5.f, 1e-5f);
    EXPECT_NEAR(body.GetVelocity().y, -3.f, 1e-5f);
    EXPECT_NEAR(glm::length(movement.velocity()), 1.f, 1e-5f);

    // No frame has run, so the body is still at the origin and the target is 0.5 away: 5 * 0.5
    // gives 2.5 along z, and the old x speed is gone.
    movement.SetDestination({0, 0, 0.5f});
    movement.Move(0.02f);
    EXPECT_NEAR(body.GetVelocity().x, 0.f, 1e-5f);
    EXPECT_NEAR(body.GetVelocity().z, 2.5f, 1e-5f);
    EXPECT_NEAR(body.GetVelocity().y, -3.f, 1e-5f);
}

// The vertical velocity is kept.
TEST_F(MovementTest, PhysicsDirectionWalksOrBrakes) {
    auto& movement = Spawn<characters::DirectionPhysics, runtime::Rigidbody>({0, 0, 0});
    auto* body = movement.GetGameObject().GetComponent<runtime::Rigidbody>();
    movement.SetRigid(body);
    body->SetVelocity({0, -2, 0});
    movement.SetDirection({0, 0, 1});
    movement.ControllerMovement(0.02f);
    EXPECT_EQ(body->GetVelocity(), glm::vec3(0, -2, 5));

    // With moving switched off, Move brakes the body instead of driving it.
    movement.enableMove(false);
    movement.Move(0.1f);
    // The whole velocity shrinks by 0.5 towards zero; only its horizontal part is applied.
    EXPECT_NEAR(body->GetVelocity().z, 5.f - 0.5f * 5.f / std::sqrt(29.f), 1e-5f);
    EXPECT_NEAR(body->GetVelocity().y, -2.f, 1e-5f);
    EXPECT_FALSE(movement.IsOnPosition());
}

// Switching movement off stops the walk along x but not gravity, so the character sinks below 10
// while x stays 0.
TEST_F(MovementTest, ControllerFallsEvenWhenMovingOff) {
    auto& movement = Spawn<characters::DirectionController, runtime::CharacterController>({0, 10, 0});
    EXPECT_FLOAT_EQ(movement.gravityValue(), runtime::Physics::GetGravity().y);
    movement.SetDirection({1, 0, 0});
    movement.enableMove(false);
    movement.Move(0.02f);
    movement.Move(0.02f);
    EXPECT_LT(movement.playerVelocity().y, 0.f);
    EXPECT_LT(movement.GetTransform().GetPosition().y, 10.f);
    EXPECT_FLOAT_EQ(movement.GetTransform().GetPosition().x, 0.f);
}

// No direction is set and Move is not called here: 30 engine frames alone must carry the character
// along +z while it falls. The loose bounds keep the check independent of the exact path.
TEST_F(MovementTest, ControllerWalksForwardEachStep) {
    auto& movement = Spawn<main::PlayerControllerMovement, runtime::CharacterController>({0, 10, 0});
    engine.Frames(30);
    glm::vec3 position = movement.GetTransform().GetPosition();
    EXPECT_GT(position.z, 1.f);
    EXPECT_NEAR(position.x, 0.f, 1e-4f);
    EXPECT_LT(position.y, 10.f);
}

TEST_F(MovementTest, NavMeshHandsSpeedToAgentAtOnce) {
    // Set before Spawn, because the agent is expected to hold this speed as soon as Spawn has
    // woken the character. Later changes of speed or destination must reach the agent without a
    // Move in between.
    settings->_characterData.movingSpeed = 4.f;
    auto& movement = Spawn<characters::DestinationNavMesh, runtime::NavMeshAgent>({0, 0, 0});
    ASSERT_NE(movement.agent(), nullptr);
    EXPECT_EQ(movement.agent()->GetSpeed(), 4.f);
    movement.SetMovingSpeed(9.f);
    EXPECT_EQ(movement.agent()->GetSpeed(), 9.f);
    movement.SetDestination({3, 0, 0});
    EXPECT_EQ(movement.agent()->GetDestination(), glm::vec3(3, 0, 0));
    EXPECT_FALSE(movement.isReached());
}

}  // namespace
