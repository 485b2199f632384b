/*
 * Hands made-up rope contacts to the collision detection and checks whom they kill. Contact names
 * an object by its collider's registry index, Report passes a list straight to the detection, and
 * the effects show on the enemy, the kill event and the flow manager. No rope has to be simulated,
 * so distances can be chosen exactly. The last test repeats a contact on every frame to show that
 * a dead runner is launched once.
 */
#include <algorithm>
#include <cmath>

#include "game/gameplay/Player.h"
#include "game/gameplay/RopeCollisionDetection.h"
#include "game/gameplay/main/Enemy.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/rope/RopeSolver.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

class RopeCollisionDetectionTest : public GameplayTest {
protected:
    // Runner, enemy and crate stand 6 units apart, so that they don't touch one another and a
    // death can only come from a reported contact.
    void LoadTargets() {
        Load(RunnerText("[0, 0, 0]", {"[0, 0, 0]", "[0, 0, 10]"}, 1.f) + R"(,
            {"id": "solver", "name": "Solver", "components": [{"type": "RopeSolver"}, {"type": "SolverProvider"},
                                                                {"type": "RopeCollisionDetection"}]},
            {"template": "templates/gameplay/Enemy.json", "id": "enemy", "name": "Enemy", "position": [6, 0, 0]},
            {"id": "crate", "name": "Crate", "layer": 10, "position": [-6, 0.5, 0],
             "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})");
        engine.Frames(2);
        detection = engine.Get().FindObjectOfType<RopeCollisionDetection>();
        solver = engine.Get().FindObjectOfType<runtime::RopeSolver>();
        enemy = engine.Get().FindObjectOfType<main::Enemy>();
    }
    static runtime::RopeContact Contact(runtime::GameObject& object, float distance) {
        runtime::RopeContact contact;
        // The object itself must carry a collider, since one on a child is not looked for. Fields
        // not set here keep their defaults.
        contact.bodyB = object.GetComponent<runtime::Collider>()->RegistryIndex();
        contact.distance = distance;
        return contact;
    }
    void Report(std::vector<runtime::RopeContact> contacts) { detection->CollisionDetected(*solver, contacts); }

    // These point into the loaded scene, so they are good only until the next Load. They stay null
    // until a test fills them.
    RopeCollisionDetection* detection = nullptr;
    runtime::RopeSolver* solver = nullptr;
    main::Enemy* enemy = nullptr;
};

// Only contacts nearer than five hundredths kill.
TEST_F(RopeCollisionDetectionTest, OnlyNearContactsKill) {
    LoadTargets();
    ASSERT_EQ(detection->solver(), solver);  // taken from the provider on the first frame
    struct Case {
        float distance;
        bool kills;
    };
    // All cases share one living enemy, so the killing distance has to come last. The limit is
    // exclusive: 0.05 spares the enemy, 0.049 kills it.
    for (Case c : {Case{0.2f, false}, Case{0.05f, false}, Case{0.049f, true}}) {
        Report({Contact(enemy->GetGameObject(), c.distance)});
        EXPECT_EQ(enemy->isRagdoll(), c.kills) << c.distance;
    }
}

// Ropes kill enemies once and the runner; a layer 10 object without an enemy is ignored.
TEST_F(RopeCollisionDetectionTest, WhatARopeKills) {
    LoadTargets();
    int killed = 0;
    Main::Action<> count([&killed] { ++killed; });
    main::Enemy::OnEnemyKilled.Add(count);
    runtime::GameObject& crate = *engine.Get().FindGameObject("Crate");
    // The crate is well within the killing distance and comes first, so it must neither count as a
    // kill nor stop the rest of the list. The enemy appears twice in the same report and must
    // still be counted once.
    Report({Contact(crate, -0.1f), Contact(enemy->GetGameObject(), 0.f), Contact(enemy->GetGameObject(), -0.02f)});
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(GameManager::isFailed());
    main::Enemy::OnEnemyKilled.Remove(count);

    // The runner is hit on a ragdoll part below the object carrying it.
    runtime::GameObject& part = *engine.Get().FindGameObject("Torso");
    // The enemy has a part named Torso too, so the layer confirms that the lookup returned the
    // runner's.
    ASSERT_EQ(part.GetLayer(), Player::kLayer);
    Report({Contact(part, 0.f)});
    EXPECT_TRUE(GameManager::isFailed());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RopeCollisionDetectionTest, DeadRunnerLaunchesOnce) {
    // The ground is there for the ragdoll to land on, and with no enemy in the scene the only
    // Torso is the runner's.
    Load(Ground() + "," + RunnerText("[0, 0, 0]", {"[0, 0, 0]", "[0, 0, 10]"}, 1.f) + R"(,
        {"id": "solver", "name": "Solver", "components": [{"type": "RopeSolver"}, {"type": "SolverProvider"},
                                                            {"type": "RopeCollisionDetection"}]})");
    engine.Frames(2);
    detection = engine.Get().FindObjectOfType<RopeCollisionDetection>();
    solver = engine.Get().FindObjectOfType<runtime::RopeSolver>();
    runtime::GameObject& torso = *engine.Get().FindGameObject("Torso");
    auto* body = torso.GetComponent<runtime::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The rope lies on the body: it reports the contact at every step, as the solver does.
    float highest = body->GetPosition().y;
    // The 240 frames are 4 s, long enough to go up, fall and settle. A launch at each report would
    // keep throwing the body upwards.
    for (int frame = 0; frame < 240; ++frame) {
        Report({Contact(torso, 0.f)});
        engine.Frames(1);
        highest = std::max(highest, body->GetPosition().y);
    }
    EXPECT_TRUE(GameManager::isFailed());
    // At a gravity of about 9.8, a launch at 5 units per second rises 25 / 19.6, or about 1.3
    // units, which leaves the torso well below 4.
    EXPECT_LT(highest, 4.f) << "one launch of 5 units/s upwards, then gravity";
    EXPECT_LT(body->GetPosition().y, 1.5f) << "the ragdoll lies on the ground";
    EXPECT_LT(std::abs(body->GetVelocity().y), 1.f);
}

}  // namespace
}  // namespace gameplay_test
