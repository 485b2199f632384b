#include <algorithm>
#include <glm/geometric.hpp>

#include "game/characters/drivers/AgentNavMeshDestination.h"
#include "game/gameplay/EnemyActivator.h"
#include "game/gameplay/main/Enemy.h"
#include "runtime/anim/Animator.h"
#include "runtime/assets/Assets.h"
#include "runtime/nav/NavMeshAgent.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

class EnemyTest : public GameplayTest {
protected:
    // The time scale is global, so a test that slows time has to put it back or the tests after it
    // would run slowed too.
    ~EnemyTest() override { runtime::Time::SetTimeScale(1.f); }

    // A standing runner at the origin, walkable ground, and a group at a position whose one enemy
    // stands at an offset from the activator.
    void LoadGroup(const std::string& activatorPosition, const std::string& enemyOffset) {
        // A path with a single way-point has no length, which keeps the runner where it is.
        Load(RunnerText("[0, 0, 0]", {"[0, 0, 0]"}, 1.f) + "," + Ground() + R"(,
            {"id": "group", "name": "Group", "position": )" + activatorPosition + R"(,
             "components": [{"type": "EnemyActivator"}],
             "children": [{"template": "templates/gameplay/Enemy.json", "id": "enemy", "name": "Enemy",
                           "position": )" + enemyOffset + "}]}");
        engine.Frames(2);
    }
    main::Enemy* TheEnemy() { return engine.Get().FindObjectOfType<main::Enemy>(); }
    // Chasing is read from the enabled state of the movement component, so it can be true before
    // the enemy has covered any ground.
    bool Chasing() { return TheEnemy()->movement()->IsEnabled(); }
};

// The fifteen units are measured to the group's activator.
TEST_F(EnemyTest, GroupWakesWithRunnerInFifteenUnits) {
    struct Case {
        float distance;
        bool wakes;
    };
    // The limit is exclusive: 15 does not wake the group, 14.99 does. The enemy's offset is 3
    // minus the distance, so for 15 it is -12 and the enemy stands at x = 15 - 12 = 3, as it does
    // for 14.99.
    for (Case c : {Case{15.f, false}, Case{14.99f, true}}) {
        // The enemy itself stands next to the runner: only the activator's distance counts.
        LoadGroup("[" + std::to_string(c.distance) + ", 0, 0]", "[" + std::to_string(3.f - c.distance) + ", 0, 0]");
        // Being near is not enough before the level starts, so a group that woke early would spoil
        // the comparison below.
        ASSERT_FALSE(Chasing());
        glm::vec3 placed = TheEnemy()->GetTransform().GetPosition();
        Manager()->MakeStarted();
        Seconds(1.f);
        EXPECT_EQ(Chasing(), c.wakes) << c.distance;
        float moved = glm::distance(TheEnemy()->GetTransform().GetPosition(), placed);
        if (c.wakes) {
            EXPECT_GT(moved, 0.5f) << c.distance;
        } else {
            // A tiny tolerance instead of zero allows for rounding in the position.
            EXPECT_LT(moved, 1e-4f) << c.distance;
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EnemyTest, DelayAndCheckIntervalUseRealTime) {
    LoadGroup("[40, 0, 0]", "[0, 0, 0]");
    // At a quarter of normal speed, the 3.5 s of frames run below are only 0.875 s of scaled time,
    // so a check that used scaled time would not come round again before the test ends.
    runtime::Time::SetTimeScale(0.25f);
    Manager()->MakeStarted();
    Seconds(1.f);  // the first check (after at most 0.4 s) found the runner far away
    // Moving the activator from 40 to 10 brings it within the fifteen units, but only the next
    // check can notice.
    engine.Get().FindGameObject("Group")->GetTransform().SetPosition({10.f, 0.f, 0.f});
    // The first check falls between 0 and 0.4 s, so the second falls between 3.0 and 3.4 s. This
    // wait ends at 2.9 s, just before that window, and the next one ends at 3.5 s, just after it.
    Seconds(1.9f);
    EXPECT_FALSE(Chasing());  // the next check is 3 s of real time after the first
    Seconds(0.6f);
    EXPECT_TRUE(Chasing());
}

TEST_F(EnemyTest, DeadEnemyFallsGreyOnlyOnce) {
    LoadGroup("[40, 0, 0]", "[0, 0, 0]");
    main::Enemy* enemy = TheEnemy();
    int killed = 0;
    Main::Action<> count([&killed] { ++killed; });
    main::Enemy::OnEnemyKilled.Add(count);
    enemy->MakeDeath();
    EXPECT_TRUE(enemy->isRagdoll());
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(engine.Get().FindGameObject("HitMark") != nullptr);
    EXPECT_FALSE(enemy->movement()->IsEnabled());
    EXPECT_FALSE(enemy->GetGameObject().GetComponent<runtime::NavMeshAgent>()->IsEnabled());
    EXPECT_FALSE(enemy->GetGameObject().GetComponent<runtime::Collider>()->IsEnabled());
    EXPECT_FALSE(enemy->GetGameObject().GetComponentInChildren<runtime::Animator>(true)->IsEnabled());
    auto gray = runtime::Assets::Load<runtime::Material>("data/materials/Gray.json");
    auto* torso = enemy->GetGameObject().FindChild("Body/Hips/Torso");
    ASSERT_NE(torso, nullptr);
    // The skin turns grey (the hit mark keeps its colour) and stays bound to the ragdoll's bodies.
    auto* skin = enemy->GetGameObject().GetComponentInChildren<runtime::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_GT(skin->PartCount(), 0u);
    EXPECT_EQ(skin->GetMaterial(0)->GetColor(), gray->GetColor());
    EXPECT_NE(torso->GetComponentInChildren<runtime::MeshRenderer>(true)->GetMaterial()->GetColor(), gray->GetColor());
    const std::vector<runtime::GameObject*> joints = skin->Joints();
    EXPECT_NE(std::find(joints.begin(), joints.end(), torso), joints.end());
    std::vector<runtime::Rigidbody*> bodies = enemy->GetGameObject().GetComponentsInChildren<runtime::Rigidbody>();
    ASSERT_GT(bodies.size(), 1u);
    for (runtime::Rigidbody* body : bodies) {
        if (&body->GetGameObject() == &enemy->GetGameObject()) continue;  // the carrier, not a ragdoll part
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_NEAR(glm::distance(body->GetVelocity(), glm::vec3(0.f, 5.f, 5.f)), 0.f, 1e-4f);
        body->SetVelocity(glm::vec3(0.f));
    }
    enemy->MakeDeath();
    EXPECT_EQ(killed, 1);
    for (runtime::Rigidbody* body : bodies) {
        if (&body->GetGameObject() == &enemy->GetGameObject()) continue;
        EXPECT_EQ(body->GetVelocity(), glm::vec3(0.f));
    }
    main::Enemy::OnEnemyKilled.Remove(count);
}

}  // namespace
}  // namespace gameplay_test
