/*
 * Tests a small animation state machine, written as JSON below, on a hero with three bones stepped
 * frame by frame. ReadController turns the JSON into a controller, the fixture hands it to an
 * Animator, and the tests set parameters, run frames, then look at bone poses and at the list of
 * entered states. The frame counts work out at 60 a second, so a 0.2 s fade spans 12 frames. The
 * last test feeds broken variants of the JSON to the same reader.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/anim/AnimationSystem.h"
#include "runtime/anim/Animator.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/assets/JsonReader.h"
#include "runtime/assets/LoadError.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

using runtime::Animator;
using runtime::AnimatorController;
using runtime::GameObject;

namespace {

// Idle swings the torso about Y, Run leans it forward and lifts the hips, Victory nods the head.
const char* kController = R"({
  "parameters": [
    {"name": "IsRunning", "type": "Bool"},
    {"name": "Victory", "type": "Trigger"},
    {"name": "Speed", "type": "Float", "defaultFloat": 1}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true, "bones": [
      {"bone": "Hips/Torso", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 40, 0]},
                                          {"time": 1, "value": [0, 0, 0]}]}]},
    {"name": "Run", "length": 0.5, "loop": true, "bones": [
      {"bone": "Hips", "position": [{"time": 0, "value": [0, 1.1, 0]}]},
      {"bone": "Hips/Torso", "rotation": [{"time": 0, "value": [30, 0, 0]}]}]},
    {"name": "Victory", "length": 1, "loop": false, "bones": [
      {"bone": "Hips/Torso/Head", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [-20, 0, 0]}]}]}
  ],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}, {"name": "Victory", "clip": "Victory"}],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Run", "duration": 0.2, "conditions": [{"parameter": "IsRunning", "mode": "If"}]},
    {"from": "Run", "to": "Idle", "duration": 0.2, "conditions": [{"parameter": "IsRunning", "mode": "IfNot"}]},
    {"from": "Any", "to": "Victory", "duration": 0.1, "conditions": [{"parameter": "Victory", "mode": "If"}]}
  ]
})";

// The content comes from the argument; the path names the source in errors, which the last test
// looks for. A controller the reader refuses leaves here as a LoadError.
std::shared_ptr<AnimatorController> ReadController(const std::string& text) {
    auto controller = std::make_shared<AnimatorController>();
    controller->SetPath("data/anim/Test.json");
    runtime::ReadSession session("data/anim/Test.json");
    const nlohmann::json document = nlohmann::json::parse(text);
    runtime::JsonReader reader(document, session, runtime::LoadContext{"data/anim/Test.json", "", "", ""});
    reader.ReadInto(*controller);
    return controller;
}

// A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
// keeps rounding from making acos return NaN. Rotations 20 degrees apart have a dot product of cos
// 10, about 0.985, which gives 20 back.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.f * std::acos(std::min(1.f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// Hero carries the Animator, and Hips, Torso and Head hang below it in one chain, so bone paths
// such as Hips/Torso/Head in the clips start just below the hero.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        hero = GameObject::Create("Hero");
        auto hips = GameObject::Create("Hips");
        hips->SetParent(hero.get());
        // The rest height of 1 differs from the 1.1 in Run, so both the blend and the return to
        // rest show in y.
        hips->GetTransform().SetLocalPosition({0, 1, 0});
        auto torso = GameObject::Create("Torso");
        torso->SetParent(hips.get());
        auto head = GameObject::Create("Head");
        head->SetParent(torso.get());
        animator = hero->AddComponent<Animator>().get();
        animator->SetController(ReadController(kController));
        // Subscribed before the scene is loaded, so the entry into the default state is recorded
        // as well.
        animator->SubscribeStateEntered([this](const std::string& state) { entered.push_back(state); });
        engine.Load({hero});
    }
    runtime::Transform& Bone(const char* path) { return hero->FindChild(path)->GetTransform(); }
    int Entries(const std::string& state) const {
        return static_cast<int>(std::count(entered.begin(), entered.end(), state));
    }

    testing_support::TestEngine engine;
    std::shared_ptr<GameObject> hero;
    Animator* animator = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, IdleSwitchesToRunOnIsRunningAndBack) {
    // 15 frames are 0.25 s, half way to the key at 0.5 s. One frame turns the torso 1.33 degrees,
    // so the tolerance of 1.5 allows for being a frame off.
    engine.Frames(15);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(AngleBetween(Bone("Hips/Torso").GetLocalRotation(), runtime::EulerToQuat({0, 20, 0})), 0.f, 1.5f)
        << "a quarter into Idle the torso has turned half way to 40 degrees";

    animator->SetBool("IsRunning", true);
    engine.Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    // While the fade runs, the animator already counts as being in the state it is heading for.
    EXPECT_TRUE(animator->IsInState("Run"));
    // One frame of the fade lifts the hips by 0.1 / 12, about 0.008, just inside the tolerance of
    // 0.01.
    engine.Frames(6);
    // Half way through the 0.2 s cross-fade the hips are half way up.
    EXPECT_NEAR(Bone("Hips").GetLocalPosition().y, 1.05f, 0.01f);
    // Longer than what is left of the fade, so Run alone sets the pose.
    engine.Frames(20);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(Bone("Hips").GetLocalPosition().y, 1.1f, 1e-4f);
    EXPECT_NEAR(AngleBetween(Bone("Hips/Torso").GetLocalRotation(), runtime::EulerToQuat({30, 0, 0})), 0.f, 0.1f);

    animator->SetBool("IsRunning", false);
    engine.Frames(20);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(Bone("Hips").GetLocalPosition().y, 1.f, 1e-4f) << "bones Idle does not animate return to their rest pose";
    EXPECT_EQ(Entries("Run"), 1);
    // The first entry is the default state at the start, the second the return from Run.
    EXPECT_EQ(Entries("Idle"), 2);
}

TEST_F(AnimatorTest, VictoryFiresOncePerTrigger) {
    animator->SetBool("IsRunning", true);
    engine.Frames(30);
    // The runner's end of path: stop running, then cheer. The trigger wins over Run -> Idle.
    animator->SetBool("IsRunning", false);
    animator->SetTrigger("Victory");
    // Set twice before a frame runs: a trigger is a flag and not a counter, so this still makes
    // one entry.
    animator->SetTrigger("Victory");
    // Two seconds, twice the length of the clip, so the head is checked well after its last key.
    engine.Frames(120);
    EXPECT_EQ(Entries("Victory"), 1);
    EXPECT_TRUE(animator->IsInState("Victory"));
    EXPECT_NEAR(AngleBetween(Bone("Hips/Torso/Head").GetLocalRotation(), runtime::EulerToQuat({-20, 0, 0})), 0.f, 0.1f)
        << "a clip that does not loop holds its last key";

    // No transition leaves Victory, so Play has to take the animator out. IsRunning is false by
    // now, so a trigger still set would be the one thing to move it from Idle.
    animator->Play("Idle");
    engine.Frames(10);
    EXPECT_EQ(Entries("Victory"), 1) << "the trigger was used up";
    animator->SetTrigger("Victory");
    engine.Frames(10);
    EXPECT_EQ(Entries("Victory"), 2);
}

TEST_F(AnimatorTest, DisabledAnimatorNoLongerMovesBones) {
    engine.Frames(10);
    glm::quat before = Bone("Hips/Torso").GetLocalRotation();
    // Five frames of Idle turn the torso by about 6.7 degrees, well over the 1 degree asked for.
    engine.Frames(5);
    EXPECT_GT(AngleBetween(before, Bone("Hips/Torso").GetLocalRotation()), 1.f) << "enabled, the bone moves";

    animator->SetEnabled(false);
    // Something else (a ragdoll) places the bone; the animator leaves it there.
    Bone("Hips/Torso").SetLocalRotation(runtime::EulerToQuat({0, 0, 80}));
    // Read back from the transform because the comparison below is exact.
    glm::quat held = Bone("Hips/Torso").GetLocalRotation();
    // This would start Idle -> Run in an enabled animator, and Run would lean the torso over the
    // held pose.
    animator->SetBool("IsRunning", true);
    engine.Frames(60);
    EXPECT_EQ(Bone("Hips/Torso").GetLocalRotation(), held);
    // The hero has the one animator in the scene, so disabling it leaves the system with none.
    EXPECT_EQ(engine.Get().GetSubsystem<runtime::AnimationSystem>()->AnimatorCount(), 0u);

    // The bool set while the animator was off has been kept, and takes it to Run without being set
    // again.
    animator->SetEnabled(true);
    engine.Frames(30);
    EXPECT_TRUE(animator->IsInState("Run"));
}

TEST_F(AnimatorTest, UnknownParamsWarnOnceChangeNothing) {
    std::vector<std::string> warnings;
    int token = runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
        if (kind == runtime::LogKind::Warning) warnings.push_back(text);
    });
    animator->SetBool("IsJumping", true);
    animator->SetBool("IsJumping", true);
    // IsRunning exists but is a Bool. Had the call set it all the same, the animator would have
    // left Idle during the frames below.
    animator->SetTrigger("IsRunning");
    engine.Frames(30);
    // The callback writes to a local vector, so it must be gone before the test returns.
    runtime::Log::Unsubscribe(token);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Three bad calls give two warnings, since the repeated IsJumping is reported once.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("IsJumping"), std::string::npos);
    EXPECT_NE(warnings[1].find("IsRunning"), std::string::npos) << "a bool set as a trigger";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.f);
}

TEST(AnimatorControllerTest, RefusesBadOnesWithTheReason) {
    struct Case {
        const char* patch;
        const char* reason;
    };
    const std::vector<Case> cases{
        {R"({"states": []})", "there is no state"},
        {R"({"defaultState": "Fly"})", "default state 'Fly'"},
        {R"({"states": [{"name": "Idle", "clip": "Dance"}]})", "unknown clip 'Dance'"},
        {R"({"transitions": [{"from": "Idle", "to": "Fly", "conditions": []}]})", "leads to an unknown state"},
        {R"({"transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Jump"}]}]})",
         "unknown parameter 'Jump'"},
        {R"({"transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "IsRunning", "mode": "Greater"}]}]})",
         "does not fit"},
        {R"({"parameters": [{"name": "A", "type": "Colour"}]})", "unknown type 'Colour'"},
        {R"({"clips": [{"name": "Idle", "length": 0}]})", "length above 0"},
    };
    for (const auto& c : cases) {
        auto document = nlohmann::json::parse(kController);
        // A merge patch replaces an array whole and keeps the keys it does not name. One patch can
        // therefore break several things: the zero-length Idle also removes the clips Run and
        // Victory use, yet the message must give the listed reason.
        document.merge_patch(nlohmann::json::parse(c.patch));
        try {
            ReadController(document.dump());
            // Reached only when nothing was thrown, so a controller wrongly accepted fails the
            // test.
            ADD_FAILURE() << "accepted: " << c.patch;
        } catch (const runtime::LoadError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find("data/anim/Test.json"), std::string::npos) << message;
        }
    }
}

}  // namespace
