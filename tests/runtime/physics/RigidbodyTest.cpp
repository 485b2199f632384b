/*
 * Plays small physics scenes and checks how bodies fall, spin, sleep, push and take forces, and
 * how their poses reach the transforms. A test builds its objects, hands them to the engine with a
 * load, then advances frames and reads back the body or its transform. Forces and velocities are
 * mostly given after the load, and several checks rely on what can be read before the next step as
 * opposed to after it. Expected values come from plain mechanics, with tolerances for the fixed
 * step.
 */
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "runtime/time/Time.h"
#include "tests/runtime/physics/PhysicsFixture.h"
#include "tests/support/FreshTransform.h"

using namespace physics_test;
using runtime::ForceMode;

namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, DynamicBodyFallsAndWritesTransform) {
    auto ball = Object("Ball", {0, 10, 0});
    ball->AddComponent<runtime::SphereCollider>();
    auto body = Body(*ball);
    auto floating = Object("Floating", {5, 10, 0});
    floating->AddComponent<runtime::SphereCollider>();
    // The flags after the object are kinematic and gravity, and a mass may follow; this body is
    // dynamic but weightless.
    Body(*floating, false, false);
    Load();
    Frames(60);  // one second: 50 fixed steps
    float y = ball->GetTransform().GetPosition().y;
    // The exact fall is 4.905. Updating velocity before position in 50 steps of 0.02 gives 9.81 *
    // 0.0004 * 1275 = 5.003 instead, which the tolerance covers.
    EXPECT_NEAR(y, 10.f - 0.5f * 9.81f, 0.25f);
    EXPECT_NEAR(body->GetVelocity().y, -9.81f, 0.3f);
    EXPECT_FLOAT_EQ(floating->GetTransform().GetPosition().y, 10.f);
}

// The step writes a nested body back through its turned, scaled parent; what hangs below it follows.
TEST_F(RigidbodyTest, WriteBackReachesChildren) {
    auto frame = Object("Frame", {2, 8, 0});
    frame->GetTransform().SetEulerAngles({0, 30, 10});
    frame->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto limb = runtime::GameObject::Create("Limb");
    limb->SetParent(frame.get(), false);
    limb->GetTransform().SetLocalPosition({0, 1, 0});
    limb->AddComponent<runtime::SphereCollider>();
    Body(*limb)->AddTorque({0, 0, 20});
    auto visual = runtime::GameObject::Create("Visual");
    visual->SetParent(limb.get(), false);
    // Off the limb's origin, so the limb's rotation moves it as well as its fall.
    visual->GetTransform().SetLocalPosition({0.3f, 0, 0});
    Load();
    glm::vec3 start = visual->GetTransform().GetPosition();
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // Checked after every frame, as a transform left stale for one frame could be right again
        // by the end.
        testing_support::ExpectFresh(*limb, "frame " + std::to_string(i));
        testing_support::ExpectFresh(*visual, "frame " + std::to_string(i));
    }
    // Forty frames are about 0.67 s, a fall of about 2.2. The visual hangs 0.3 * 1.5 = 0.45 from
    // the limb's origin, so spin can raise it by 0.9 at most and the drop still exceeds 1.
    EXPECT_LT(visual->GetTransform().GetPosition().y, start.y - 1.f);
}

// Boxes at rest, each turned about y by another angle: a rotation read back unchanged is no move,
// even when its quaternion's length rounds a little below one, so every box falls asleep (Bullet
// stops a sleeping body outright).
TEST_F(RigidbodyTest, RestingBodiesFallAsleepAtEveryAngle) {
    Ground();
    std::vector<runtime::Rigidbody*> bodies;
    for (int i = 0; i < 40; ++i) {
        // Centres are 1.5 apart and the boxes 0.5 wide, so no angle lets neighbours touch and keep
        // each other awake.
        auto crate = Object("Crate", {static_cast<float>(i) * 1.5f - 30.f, 0.25f, 0});
        crate->GetTransform().SetEulerAngles({0, 2.3f * static_cast<float>(i), 0});
        Box(*crate, {0.5f, 0.5f, 0.5f});
        bodies.push_back(Body(*crate));
    }
    Load();
    // Five seconds is well beyond the two seconds of slow motion Bullet asks for by default before
    // sleep.
    Frames(60 * 5);
    int awake = 0;
    for (runtime::Rigidbody* body : bodies)
        awake += body->GetVelocity() != glm::vec3(0.f) || body->GetAngularVelocity() != glm::vec3(0.f) ? 1 : 0;
    EXPECT_EQ(awake, 0);
}

// A body's centre of mass is its collider's centre: a spinning body with one collider off its
// origin turns about that collider, one with two colliders about its origin.
TEST_F(RigidbodyTest, SpinTurnsAboutTheCentreOfMass) {
    auto single = Object("Single", {0, 5, 0});
    single->AddComponent<runtime::SphereCollider>()->SetCenter({0, 1, 0});
    auto* singleBody = Body(*single, false, false);
    auto pair = Object("Pair", {10, 5, 0});
    // Centres at +1 and -1 average to the object's origin, which is why this one should spin in
    // place.
    pair->AddComponent<runtime::SphereCollider>()->SetCenter({0, 1, 0});
    pair->AddComponent<runtime::BoxCollider>()->SetCenter({0, -1, 0});
    auto* pairBody = Body(*pair, false, false);
    Load();
    Frames(1);
    singleBody->SetAngularVelocity({0, 0, 3});
    pairBody->SetAngularVelocity({0, 0, 3});
    Frames(30);
    glm::vec3 sphere = single->GetTransform().TransformPoint({0, 1, 0});
    EXPECT_LT(glm::distance(sphere, glm::vec3(0, 6, 0)), 1e-3f);
    // Half a second at 3 rad/s is about 1.5 rad, which carries an origin one unit from the centre
    // about 1.4 away.
    EXPECT_GT(glm::distance(single->GetTransform().GetPosition(), glm::vec3(0, 5, 0)), 0.5f);
    EXPECT_LT(glm::distance(pair->GetTransform().GetPosition(), glm::vec3(10, 5, 0)), 1e-3f);
    // Without this check a pair that never turned would pass the line above.
    EXPECT_GT(std::abs(glm::eulerAngles(pair->GetTransform().GetRotation()).z), 0.5f);
}

// It pushes what is on the way.
TEST_F(RigidbodyTest, KinematicMoveArrivesNextStep) {
    Ground();
    auto pusher = Object("Pusher", {-3, 0.5f, 0});
    Box(*pusher, {1, 1, 1});
    auto kinematic = Body(*pusher, true, false);
    auto crate = Object("Crate", {0, 0.5f, 0});
    Box(*crate, {1, 1, 1});
    auto crateBody = Body(*crate);
    auto log = crate->AddComponent<ContactRecorder>();
    Load();
    Frames(10);
    kinematic->MovePosition({-2, 0.5f, 0});
    EXPECT_FLOAT_EQ(pusher->GetTransform().GetPosition().x, -3.f) << "nothing moves before the step";
    engine.Get().RunFrame();
    EXPECT_FLOAT_EQ(pusher->GetTransform().GetPosition().x, -2.f);

    // Sweep through the crate's place at 5 units per second, one MovePosition per step.
    for (int step = 0; step < 60; ++step) {
        // Sixty steps of 0.1 take the pusher from -2 to 4. Both boxes are 1 wide, so it meets the
        // crate at about x = -1 and step 30 falls in mid-push.
        glm::vec3 at = kinematic->GetPosition();
        kinematic->MovePosition(at + glm::vec3(0.1f, 0, 0));
        engine.Get().RunFrame();
        if (step == 30) {
            EXPECT_GT(crateBody->GetVelocity().x, 1.f) << "the kinematic body's velocity reaches what it pushes";
        }
    }
    EXPECT_GE(log->Count("hit:Pusher"), 1);
    // Touching boxes have centres 1 apart; 0.9 allows a slight overlap but not a pusher that
    // passed through.
    EXPECT_GT(crate->GetTransform().GetPosition().x, pusher->GetTransform().GetPosition().x + 0.9f);
}

// A move by the transform does push.
TEST(KinematicTeleportTest, PushesNothing) {
    struct Case {
        const char* label;
        bool teleport;
        bool pushed;
    };
    for (const Case& c : {Case{"teleport", true, false}, Case{"moved by its transform", false, true}}) {
        // A new engine per case keeps the crate at rest at the start of both.
        testing_support::TestEngine local;
        local.Get().AddSubsystem(std::make_shared<runtime::PhysicsSystem>());
        auto pusher = runtime::GameObject::Create("Pusher");
        pusher->GetTransform().SetPosition({-1.2f, 0, 0});
        pusher->AddComponent<runtime::BoxCollider>();
        auto body = pusher->AddComponent<runtime::Rigidbody>();
        body->SetKinematic(true);
        auto crate = runtime::GameObject::Create("Crate");
        crate->AddComponent<runtime::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto crateBody = crate->AddComponent<runtime::Rigidbody>();
        crateBody->SetUseGravity(false);
        local.Load({pusher, crate});
        local.Frames(3);
        if (c.teleport) body->SetPosition({-0.6f, 0, 0});
        else pusher->GetTransform().SetPosition({-0.6f, 0, 0});
        local.Frames(2);
        // Moving 0.6 in one 0.02 step amounts to 30 units per second, so a real push goes far past
        // 5, while a small nudge out of an overlap need not count.
        EXPECT_EQ(crateBody->GetVelocity().x > 5.f, c.pushed) << c.label << ": " << crateBody->GetVelocity().x;
    }
}

// Kinematic parts become falling, spinning bodies.
TEST_F(RigidbodyTest, RagdollActivationMakesPartsFall) {
    std::vector<runtime::Rigidbody*> parts;
    // The mass also serves as the x position, which keeps the two parts apart.
    for (float mass : {1.f, 10.f}) {
        auto part = Object("Part", {mass, 5, 0});
        Box(*part, {0.3f, 0.6f, 0.3f});
        parts.push_back(Body(*part, true, false, mass));
    }
    Load();
    Frames(5);
    EXPECT_FLOAT_EQ(parts[0]->GetPosition().y, 5.f) << "kinematic parts without gravity stay put";

    const glm::vec3 velocity = glm::vec3(0, 0, 1) * 5.f + glm::vec3(0, 5, 0);
    for (auto* part : parts) {
        part->SetUseGravity(true);
        // Made dynamic first, so that the velocity and the torque below are given to a body that
        // can respond to them.
        part->SetKinematic(false);
        part->SetVelocity(velocity);
        part->AddTorque({-2, 0, 0}, ForceMode::VelocityChange);
    }
    // Read before any step: both changes must show at once.
    EXPECT_EQ(parts[0]->GetVelocity(), velocity);
    EXPECT_EQ(parts[1]->GetAngularVelocity(), glm::vec3(-2, 0, 0));
    engine.Get().RunFrame();
    for (auto* part : parts) {
        EXPECT_FALSE(part->IsKinematic());
        EXPECT_NEAR(part->GetVelocity().z, 5.f, 0.05f);
        EXPECT_NEAR(part->GetVelocity().y, 5.f - 9.81f * runtime::Time::FixedDeltaTime(), 0.05f);
        EXPECT_NEAR(part->GetAngularVelocity().x, -2.f, 0.05f) << "the same change whatever the mass";
        // One 0.02 step at 5 units per second covers 0.1.
        EXPECT_GT(part->GetPosition().z, 0.05f);
    }
    // A large torque is held to the angular speed limit (7 rad/s by default).
    parts[0]->AddTorque({-250, 0, 0});
    engine.Get().RunFrame();
    EXPECT_NEAR(glm::length(parts[0]->GetAngularVelocity()), parts[0]->GetMaxAngularVelocity(), 0.01f);
    // Thrown up at 5, the part is back at its starting height after 2 * 5 / 9.81 = 1.02 s. The
    // frames run since then last only slightly longer, so a shorter run would find it still above
    // 5.
    Frames(60);
    EXPECT_LT(parts[1]->GetPosition().y, 5.f) << "gravity now pulls";
}

TEST_F(RigidbodyTest, ForcesDragAndTeleports) {
    auto a = Object("A", {0, 0, 0});
    a->AddComponent<runtime::SphereCollider>();
    auto pushed = Body(*a, false, false, 2.f);
    auto b = Object("B", {10, 0, 0});
    b->AddComponent<runtime::SphereCollider>();
    auto dragged = Body(*b, false, false);
    dragged->SetDrag(5.f);
    Load();
    pushed->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(pushed->GetVelocity(), glm::vec3(2, 0, 0)) << "an impulse divides by mass at once";
    dragged->SetVelocity({0, 0, 4});
    Frames(30);
    EXPECT_NEAR(pushed->GetVelocity().x, 2.f, 1e-3f);
    // Drag of 5 over half a second leaves roughly 4 * e^-2.5 = 0.33. The lower bound checks that
    // drag slows the body without stopping or reversing it.
    EXPECT_LT(dragged->GetVelocity().z, 2.f);
    EXPECT_GT(dragged->GetVelocity().z, 0.f);

    a->GetTransform().SetPosition({0, 50, 0});
    engine.Get().RunFrame();
    // Only y is compared, because the body still drifts along x from the impulse.
    EXPECT_NEAR(a->GetTransform().GetPosition().y, 50.f, 1e-3f) << "a transform set by hand moves the body";
}

}  // namespace
