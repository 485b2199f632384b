/*
 * Puts a fighter and one victim into a scene, runs three frames and checks whether the victim has
 * died. Each case loads a scene of its own, with the victim moved along the x axis by the distance
 * under test.
 */
#include "game/gameplay/Enemy.h"
#include "game/gameplay/main/Player.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

using BattleTest = GameplayTest;

TEST_F(BattleTest, FighterKillsNearestWithinFiveUnits) {
    struct Case {
        float distance;
        bool kills;
    };
    // The limit is inclusive: a victim at exactly 5 dies, one at 5.01 lives.
    for (Case c : {Case{5.f, true}, Case{5.01f, false}}) {
        Load(R"({"id": "fighter", "name": "Fighter", "components": [{"type": "DestinationTransfrom"},
                {"type": "main.Player", "_settings": "data/characters/RunnerSettings.json"}]},
            {"id": "victim", "name": "Victim", "position": [)" + std::to_string(c.distance) + R"(, 0, 0],
             "components": [{"type": "DestinationTransfrom"},
                            {"type": "Enemy", "_settings": "data/characters/EnemySettings.json"}]})");
        engine.Frames(3);
        auto* victim = engine.Get().FindObjectOfType<Enemy>();

        EXPECT_TRUE(victim->isInited()) << c.distance;
        EXPECT_EQ(victim->isDead(), c.kills) << c.distance;
        // Expected in both cases: a victim out of reach is still the fighter's contender.
        EXPECT_EQ(engine.Get().FindObjectOfType<main::Player>()->contender(), victim) << c.distance;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace gameplay_test
