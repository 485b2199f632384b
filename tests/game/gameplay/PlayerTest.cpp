/*
 * Drives a runner along a path of way-points and checks its timing, its end, its death and the
 * refusal of bad settings. Scenes come from RunnerText, and after a first frame the flow manager
 * starts the level, which sets the runner moving. Results are read from the runner's position, its
 * animator, its ragdoll bodies and the manager's static state. The tests on bad settings never get
 * that far, because loading itself must throw.
 */
#include <glm/geometric.hpp>

#include "engine/di/DIContainer.h"
#include "game/gameplay/GlidePathService.h"
#include "game/gameplay/Player.h"
#include "runtime/anim/Animator.h"
#include "runtime/assets/LoadError.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

class PlayerTest : public GameplayTest {
protected:
    Player* Runner() { return engine.Get().FindObjectOfType<Player>(); }
    runtime::Animator* RunnerAnimator() {
        return Runner()->GetGameObject().GetComponentInChildren<runtime::Animator>();
    }
    glm::vec3 RunnerPosition() { return Runner()->GetTransform().GetPosition(); }
    // A kinematic box on a layer standing on the path.
    static std::string Hazard(int layer, const std::string& position) {
        // The box is kinematic and ignores gravity, so it stays at its place on the path until the
        // runner reaches it.
        return R"({"id": "hazard", "name": "Hazard", "layer": )" + std::to_string(layer) + R"(, "position": )" +
               position + R"(, "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                                              {"type": "BoxCollider", "size": [1, 2, 1]}]})";
    }
};

TEST_F(PlayerTest, OneWayPointPathWinsAtStart) {
    Load(RunnerText("[0, 0, 0]", {"[0, 0, 4]"}, 2.f));
    engine.Frames(1);
    // The duration counts only the legs between way-points, and a single way-point has none.
    EXPECT_EQ(Runner()->pathService()->duration(), 0.f);
    Manager()->MakeStarted();
    // Read before another frame runs: the start itself sets the flag, even for a path that takes
    // no time.
    EXPECT_TRUE(RunnerAnimator()->GetBool("IsRunning"));
    engine.Frames(60);
    EXPECT_FALSE(RunnerAnimator()->GetBool("IsRunning"));
    EXPECT_TRUE(RunnerAnimator()->IsInState("Victory"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The way points are captured at creation.
TEST_F(PlayerTest, RunsAtConstantSpeedOverWayPoints) {
    // Duration = (0 to 6) / 3 = 2 s; the leg from the runner to the first way-point is not counted.
    Load(RunnerText("[0, 0, -3]", {"[0, 0, 0]", "[0, 0, 6]"}, 3.f));
    engine.Frames(1);
    EXPECT_FLOAT_EQ(Runner()->pathService()->duration(), 2.f);
    // The path's end is moved after creation; the runner must still arrive at the old place, (0,
    // 0, 6), checked below.
    engine.Get().FindGameObject("wp1")->GetTransform().SetPosition({10.f, 0.f, 0.f});
    Manager()->MakeStarted();
    // The 2 s cover the 3 units up to the first way-point as well, so the real pace is 9 / 2 = 4.5
    // units per second and z after one second is -3 + 4.5 = 1.5.
    Seconds(1.f);
    EXPECT_NEAR(RunnerPosition().z, 1.5f, 0.1f);  // halfway along 9 units
    EXPECT_GT(Runner()->GetTransform().Forward().z, 0.99f);
    // This makes 2.5 s in all, past the 2 s duration, so the runner has arrived and stopped.
    Seconds(1.5f);
    EXPECT_NEAR(glm::distance(RunnerPosition(), glm::vec3(0.f, 0.f, 6.f)), 0.f, 1e-3f);
    EXPECT_FALSE(RunnerAnimator()->GetBool("IsRunning"));
}

TEST_F(PlayerTest, UnrunnableRunnerRefusedNamingField) {
    struct Case {
        std::string text;
        const char* field;
    };
    const std::string valid = RunnerText("[0, 0, 0]", {"[0, 0, 0]", "[0, 0, 5]"}, 2.f);
    // Replaces the first match in the valid text. The searched string must match RunnerText's
    // output exactly, including the six decimals that std::to_string writes, or replace throws on
    // the position that was not found.
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::vector<Case> cases{
        {RunnerText("[0, 0, 0]", {"[0, 0, 0]", "[0, 0, 5]"}, 0.f), "_speed"},
        {RunnerText("[0, 0, 0]", {"[0, 0, 0]", "[0, 0, 5]"}, -2.f), "_speed"},
        {edit("\"_speed\": 2.000000,", ""), "_speed"},
        {edit("\"_path\": [\"wp0\", \"wp1\"],", "\"_path\": [],"), "_path"},
        {edit("\"_path\": [\"wp0\", \"wp1\"],", ""), "_path"},
    };
    for (const Case& c : cases) {
        // If loading does not throw, the message stays empty and both searches below fail, so an
        // accepted bad runner is reported.
        std::string message;
        try {
            Load(c.text);
        } catch (const runtime::LoadError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find("scenes/GameplayTest.json"), std::string::npos) << c.text;
        EXPECT_NE(message.find("component 'Player', field '" + std::string(c.field) + "'"), std::string::npos) << message;
    }
}

TEST_F(PlayerTest, OnlyALayerTenContactKillsTheRunner) {
    struct Case {
        int layer;
        bool dies;
    };
    // The hazard stands halfway, at z = 5. The path takes 10 / 5 = 2 s, so after 2.5 s a surviving
    // runner is at the end and a killed one has stopped short of z = 9.
    for (Case c : {Case{10, true}, Case{0, false}, Case{8, false}, Case{11, false}}) {
        Load(RunnerText("[0, 0, 0]", {"[0, 0, 0]", "[0, 0, 10]"}, 5.f) + "," + Hazard(c.layer, "[0, 1, 5]"));
        engine.Frames(1);
        Manager()->MakeStarted();
        Seconds(2.5f);
        EXPECT_EQ(GameManager::isFailed(), c.dies) << c.layer;
        EXPECT_EQ(RunnerPosition().z < 9.f, c.dies) << c.layer;
        EXPECT_EQ(RunnerAnimator()->IsEnabled(), !c.dies) << c.layer;
        // The ragdoll bodies are kinematic while the animator drives the runner; death swaps the
        // two.
        for (const auto& body : Runner()->rigidbodies()) EXPECT_EQ(body->IsKinematic(), !c.dies) << c.layer;
    }
}

TEST_F(PlayerTest, DeathAfterWinFallsButFailsNothing) {
    Load(RunnerText("[0, 0, 0]", {"[0, 0, 0]", "[0, 0, 10]"}, 2.f));
    engine.Frames(1);
    Manager()->MakeStarted();
    Seconds(1.f);
    // The order matters: the level is already won when the runner dies, so the death must leave
    // the completed state alone.
    Manager()->MakeCompleted();
    Runner()->MakeDeath();
    EXPECT_TRUE(GameManager::isCompleted());
    EXPECT_FALSE(GameManager::isFailed());
    ASSERT_FALSE(Runner()->rigidbodies().empty());
    for (const auto& body : Runner()->rigidbodies()) {
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_TRUE(body->GetUseGravity());
        // forward x 10 + (0, 10, 0), times 0.5
        EXPECT_NEAR(glm::distance(body->GetVelocity(), glm::vec3(0.f, 5.f, 5.f)), 0.f, 1e-4f);
    }
    float stoppedAt = RunnerPosition().z;
    // The whole path takes 10 / 2 = 5 s, so a run that had not been stopped would reach the end in
    // this wait.
    Seconds(5.f);
    EXPECT_FLOAT_EQ(RunnerPosition().z, stoppedAt);
    EXPECT_TRUE(RunnerAnimator()->GetBool("IsRunning"));  // the end action never ran
}

}  // namespace
}  // namespace gameplay_test
