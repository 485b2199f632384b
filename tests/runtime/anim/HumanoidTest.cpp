/*
 * Builds the Humanoid template and takes it through two states: posed by an animator on kinematic
 * bodies, then a ragdoll of dynamic bodies held together by character joints. Both tests register
 * the physics and animation libraries, build the template, load it into a test engine and advance
 * that engine by whole frames. The change to a ragdoll is made by hand: gravity on and kinematic
 * off for each body, and the animator disabled. The first test covers structure, animation states
 * and the fall, the second a throw that has to end in complete rest.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "runtime/anim/AnimLibrary.h"
#include "runtime/anim/Animator.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/log/Log.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CharacterJoint.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/PhysicsLibrary.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(HumanoidTest, TemplateHasRagdollAndRunsClips) {
    testing_support::TestEngine engine;
    // Registered before the template is built, since the loader refuses a component type it does
    // not know.
    runtime::RegisterPhysicsLibrary();
    runtime::RegisterAnimLibrary();
    std::vector<std::string> warnings;
    // Subscribed before loading, so that a complaint made while the template is built also fails
    // the test at its end.
    int token = runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
        if (kind != runtime::LogKind::Info) warnings.push_back(text);
    });

    auto source = runtime::Assets::LoadTemplate("templates/Humanoid.json");
    auto humanoid = runtime::SceneLoader::BuildTemplate(*source);
    engine.Load({humanoid});

    // Paths from the template's root. These eleven parts match the eleven bodies counted in the
    // next test.
    const std::vector<std::string> parts{"Hips", "Hips/Torso", "Hips/Torso/Head",
                                         "Hips/Torso/UpperArm_L", "Hips/Torso/UpperArm_L/LowerArm_L",
                                         "Hips/Torso/UpperArm_R", "Hips/Torso/UpperArm_R/LowerArm_R",
                                         "Hips/UpperLeg_L", "Hips/UpperLeg_L/LowerLeg_L",
                                         "Hips/UpperLeg_R", "Hips/UpperLeg_R/LowerLeg_R"};
    for (const auto& path : parts) {
        runtime::GameObject* part = humanoid->FindChild(path);
        ASSERT_NE(part, nullptr) << path;
        EXPECT_NE(part->GetComponent<runtime::Collider>(), nullptr) << path;
        auto* body = part->GetComponent<runtime::Rigidbody>();
        ASSERT_NE(body, nullptr) << path;
        EXPECT_TRUE(body->IsKinematic()) << "animated, not falling, until the ragdoll is switched on: " << path;
        EXPECT_FALSE(body->GetUseGravity()) << path;
        auto* joint = part->GetComponent<runtime::CharacterJoint>();
        // The hips are the top of the joint chain and hang from nothing. Each other part is tied
        // to the body of its direct parent, so the head must name the torso's body and not the
        // hips'.
        if (path == "Hips") {
            EXPECT_EQ(joint, nullptr);
        } else {
            ASSERT_NE(joint, nullptr) << path;
            EXPECT_EQ(joint->GetConnectedBody(), part->GetParent()->GetComponent<runtime::Rigidbody>()) << path;
        }
    }

    auto* animator = humanoid->GetComponent<runtime::Animator>();
    ASSERT_NE(animator, nullptr);
    const auto& controller = *animator->GetController();
    EXPECT_EQ(controller.GetPath(), "data/anim/Humanoid.json");
    for (const char* clip : {"Idle", "Run", "Victory"}) EXPECT_GE(controller.FindClip(clip), 0) << clip;
    // Asserted rather than expected: the index is cast to size_t below, where a negative one would
    // become a huge subscript.
    ASSERT_GE(controller.FindParameter("IsRunning"), 0);
    EXPECT_EQ(controller.parameters[static_cast<size_t>(controller.FindParameter("IsRunning"))].kind,
              runtime::AnimatorParameterType::Bool);
    ASSERT_GE(controller.FindParameter("Victory"), 0);
    EXPECT_EQ(controller.parameters[static_cast<size_t>(controller.FindParameter("Victory"))].kind,
              runtime::AnimatorParameterType::Trigger);

    engine.Frames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // The local rotation leaves out movement of the whole figure, so only the leg's own swing
    // counts.
    auto legAngle = [&] { return humanoid->FindChild("Hips/UpperLeg_L")->GetTransform().GetLocalRotation(); };
    animator->SetBool("IsRunning", true);
    engine.Frames(30);
    EXPECT_TRUE(animator->IsInState("Run"));
    glm::quat stride = legAngle();
    engine.Frames(9);
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its sign is dropped because q and -q are the same rotation. Below 0.999 means the leg turned
    // by more than about 5 degrees in 9 frames; above 0 also fails on NaN.
    EXPECT_GT(std::fabs(glm::dot(stride, legAngle())), 0.f);
    EXPECT_LT(std::fabs(glm::dot(stride, legAngle())), 0.999f) << "the legs swing while running";
    animator->SetBool("IsRunning", false);
    animator->SetTrigger("Victory");
    engine.Frames(30);
    EXPECT_TRUE(animator->IsInState("Victory"));

    // The ragdoll takes over: dynamic bodies with gravity, the animator off. The joints hold the
    // parts together while the body falls.
    auto* head = humanoid->FindChild("Hips/Torso/Head");
    auto* torso = humanoid->FindChild("Hips/Torso");
    // Measured in the last animated pose, as the length the neck joint has to keep during the
    // fall.
    float neck = glm::distance(head->GetTransform().GetPosition(), torso->GetTransform().GetPosition());
    float hipsBefore = humanoid->FindChild("Hips")->GetTransform().GetPosition().y;
    for (auto* body : humanoid->GetComponentsInChildren<runtime::Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetKinematic(false);
    }
    animator->SetEnabled(false);
    // No ground is loaded here, so the body falls freely: at 9.8 m/s² half a second gives about
    // 1.2 m, well past the 0.5 m asked for.
    engine.Frames(30);
    EXPECT_LT(humanoid->FindChild("Hips")->GetTransform().GetPosition().y, hipsBefore - 0.5f);
    EXPECT_NEAR(glm::distance(head->GetTransform().GetPosition(), torso->GetTransform().GetPosition()), neck, 0.1f);

    // The callback writes to the local list, so it is removed before that list goes out of scope.
    runtime::Log::Unsubscribe(token);
    EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? std::string() : warnings.front());
}

// A killed humanoid thrown as the game throws it comes to rest on the ground and falls asleep, every
// part at once, so that the solver stops working on it: limbs resting against their joint limits
// tremble at a few radians a second, and one of them awake keeps the whole ragdoll in the solver.
TEST(HumanoidTest, SettledRagdollFallsAsleep) {
    testing_support::TestEngine engine;
    runtime::RegisterPhysicsLibrary();
    runtime::RegisterAnimLibrary();
    auto ground = runtime::GameObject::Create("Ground");
    // The box is 1 thick and centred at -0.5, which puts its top face at y = 0.
    ground->GetTransform().SetPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<runtime::BoxCollider>()->SetSize({40.f, 1.f, 40.f});
    auto humanoid = runtime::SceneLoader::BuildTemplate(*runtime::Assets::LoadTemplate("templates/Humanoid.json"));
    engine.Load({ground, humanoid});
    engine.Frames(2);
    humanoid->GetComponent<runtime::Animator>()->SetEnabled(false);
    auto bodies = humanoid->GetComponentsInChildren<runtime::Rigidbody>();
    // Guards the loops below: with no bodies found, the count of moving parts would be 0 and prove
    // nothing.
    ASSERT_EQ(bodies.size(), 11u);
    for (auto* body : bodies) {
        body->SetUseGravity(true);
        body->SetKinematic(false);
        // The same velocity for each part, so the joints are not pulled apart at the start.
        body->SetVelocity({0.f, 5.f, 5.f});
        body->AddTorque({-250.f, 0.f, 0.f});
    }
    engine.Frames(60 * 7);
    int awake = 0;
    // Compared with exactly zero, since a tolerance would let a slowly creeping part pass as
    // asleep.
    for (auto* body : bodies)
        awake += body->GetVelocity() != glm::vec3(0.f) || body->GetAngularVelocity() != glm::vec3(0.f) ? 1 : 0;
    EXPECT_EQ(awake, 0) << "parts still moving 7 s after the throw";
    auto* hips = humanoid->FindChild("Hips");
    // A ragdoll that had never been thrown would be at rest too, so its place is checked as well.
    EXPECT_GT(hips->GetTransform().GetPosition().z, 1.f) << "thrown forward";
    EXPECT_LT(hips->GetTransform().GetPosition().y, 0.5f) << "lying on the ground";
}

}  // namespace
