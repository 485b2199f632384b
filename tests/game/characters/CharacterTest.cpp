/*
 * Checks how characters, fighters and teams work together in a fight. Each team knows the other as
 * its contenders; a fighter picks the nearest of them, and its attacks lower the victim's own copy
 * of the hit points until it dies and leaves its team. Characters must be given settings and a
 * movement component before they are woken, and the later tests cover what happens when that order
 * is not kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterSettings.h"
#include "game/characters/CharacterTeam.h"
#include "game/characters/DestinationTransfrom.h"
#include "game/characters/Fighter.h"
#include "game/characters/FighterDamage.h"
#include "game/characters/FighterSettings.h"
#include "game/characters/NonIntializedException.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

using characters::Character;
using characters::CharacterSettings;
using characters::CharacterTeam;
using characters::Fighter;
using characters::FighterSettings;
using runtime::GameObject;

namespace {

// Counts the contender changes it is told of.
class CountingFighter : public Fighter {
public:
    void OnChangedContender() override { ++changes; }
    int changes = 0;
};

// Two opposing teams, a fighter of the first and plain characters of the second.
class CharacterTest : public ::testing::Test {
protected:
    // The teams point at each other before any character exists, so a woken fighter can find
    // contenders at once. The settings decide the side: whoever is spawned with victimSettings
    // joins the villains.
    CharacterTest() {
        heroes->SetContenders(villains);
        villains->SetContenders(heroes);
        fighterSettings->_myTeam = heroes;
        victimSettings->_myTeam = villains;
        root = GameObject::Create("root");
        engine.Load({root});
    }

    // Builds a character in the order it needs: position and movement component first, then
    // settings, then the parent, and waking last. With wake set to false it stays uninitialised
    // and outside its team. The reference stays usable because the object is kept in the list
    // below.
    template <class T>
    T& Spawn(const std::shared_ptr<CharacterSettings>& settings, const glm::vec3& position, bool wake = true) {
        auto object = GameObject::Create("character");
        object->GetTransform().SetPosition(position);
        object->AddComponent<characters::DestinationTransfrom>();
        auto character = object->AddComponent<T>();
        character->SetSettings(settings);
        object->SetParent(root.get());
        objects.push_back(object);
        if (wake) character->WakeUp();
        return *character;
    }

    testing_support::TestEngine engine;
    std::shared_ptr<GameObject> root;
    // Holds the objects for the length of a test, also those a test destroys, so that references
    // to them do not lose their owner.
    std::vector<std::shared_ptr<GameObject>> objects;
    std::shared_ptr<CharacterTeam> heroes = std::make_shared<CharacterTeam>();
    std::shared_ptr<CharacterTeam> villains = std::make_shared<CharacterTeam>();
    std::shared_ptr<FighterSettings> fighterSettings = std::make_shared<FighterSettings>();
    std::shared_ptr<CharacterSettings> victimSettings = std::make_shared<CharacterSettings>();
};

// Every death step runs again on the next hit.
TEST_F(CharacterTest, OneDefaultHitKills) {
    Fighter& fighter = Spawn<Fighter>(fighterSettings, {0, 0, 0});
    Character& victim = Spawn<Character>(victimSettings, {1, 0, 0});
    std::vector<Character*> killedBy, killed;
    victim.deadHandle.Add([&](Character* killer) { killedBy.push_back(killer); });
    fighter.killHandle.Add([&](Character* dead) { killed.push_back(dead); });
    // Waking the victim has put it on the team; the hit below takes it off again.
    ASSERT_EQ(villains->contendersAmount(), 1);

    fighter.UpdateContender();
    ASSERT_EQ(fighter.contender(), &victim);
    // By default a character has 1 hit point and a fighter deals 1 damage per second, so one
    // second of attack leaves exactly 0.
    fighter.Attack(&victim, 1.f);
    EXPECT_TRUE(victim.isDead());
    EXPECT_EQ(victim.characterData()->hitPoint, 0.f);
    EXPECT_EQ(killedBy, std::vector<Character*>{&fighter});
    EXPECT_EQ(killed, std::vector<Character*>{&victim});
    EXPECT_EQ(villains->contendersAmount(), 0);
    // A contender that only died keeps being the contender while its object exists.
    EXPECT_EQ(fighter.contender(), &victim);

    // A dead victim is not skipped: both handles fire a second time, so their subscribers must
    // cope with repeats. The team count stays at 0 and does not go negative.
    fighter.Attack(&victim, 1.f);
    EXPECT_EQ(killedBy.size(), 2u);
    EXPECT_EQ(killed.size(), 2u);
    EXPECT_EQ(villains->contendersAmount(), 0);
}

// Hit points never go below zero.
TEST_F(CharacterTest, HitPointsFallByDamageTimesTime) {
    // Set before spawning, because each character works on its own copy of the settings' data.
    victimSettings->_characterData.hitPoint = 5.f;
    fighterSettings->_figherData.damage = 2.f;
    Fighter& fighter = Spawn<Fighter>(fighterSettings, {0, 0, 0});
    Character& victim = Spawn<Character>(victimSettings, {1, 0, 0});
    fighter.UpdateContender();

    // Half a second at 2 damage takes 1 of the 5 points and leaves 4. The next attack is worth 20
    // and would give -16, so the result is held at 0.
    fighter.Attack(&victim, 0.5f);
    EXPECT_FLOAT_EQ(victim.characterData()->hitPoint, 4.f);
    EXPECT_FALSE(victim.isDead());
    fighter.Attack(&victim, 10.f);
    EXPECT_EQ(victim.characterData()->hitPoint, 0.f);
    EXPECT_TRUE(victim.isDead());
}

// Having a contender is what permits an attack, but the victim may be someone else. Here the
// nearest villain is the contender and the far one still dies.
TEST_F(CharacterTest, AttackNeedsAContenderNotVictim) {
    Fighter& fighter = Spawn<Fighter>(fighterSettings, {0, 0, 0});
    Character& near = Spawn<Character>(victimSettings, {1, 0, 0});
    Character& far = Spawn<Character>(victimSettings, {9, 0, 0});

    fighter.Attack(&far, 1.f);
    EXPECT_FALSE(far.isDead()) << "no contender yet";
    fighter.UpdateContender();
    ASSERT_EQ(fighter.contender(), &near);
    fighter.Attack(&far, 1.f);
    EXPECT_TRUE(far.isDead());
    fighter.enableAttack(false);
    fighter.Attack(&near, 1.f);
    EXPECT_FALSE(near.isDead());
    // Attacks are switched off at this point, so the null check has to come before that test.
    EXPECT_THROW(fighter.Attack(nullptr, 1.f), Engine::Exceptions::ArgumentNullException);
}

TEST_F(CharacterTest, DeadContenderGivesWayToNearest) {
    CountingFighter& fighter = Spawn<CountingFighter>(fighterSettings, {0, 0, 0});
    Character& first = Spawn<Character>(victimSettings, {1, 0, 0});
    Character& second = Spawn<Character>(victimSettings, {2, 0, 0});
    fighter.UpdateContender();
    ASSERT_EQ(fighter.contender(), &first);
    // Finding the same contender again, setting it again or passing null must not count as a
    // change, so the counter stays at 1.
    fighter.UpdateContender();
    fighter.ChangeContender(&first);
    fighter.ChangeContender(nullptr);
    EXPECT_EQ(fighter.changes, 1);
    // Destroying the object is what frees the place; a contender that is merely dead would be
    // kept.
    runtime::Object::DestroyImmediate(&first.GetGameObject());
    EXPECT_FALSE(fighter.hasContender());
    // The fighter does not look for a replacement by itself. This call finds the second villain
    // and raises the counter to 2.
    fighter.UpdateContender();
    EXPECT_EQ(fighter.contender(), &second);
    EXPECT_EQ(fighter.changes, 2);
}

// The first two stand at the same distance, 3, in different directions, and the one that joined
// earlier wins. The third is nearer, at 1, until it is destroyed.
TEST_F(CharacterTest, NearestKeepsEarlierTiePurgesDead) {
    Character& a = Spawn<Character>(victimSettings, {0, 0, 3});
    Character& b = Spawn<Character>(victimSettings, {3, 0, 0});
    Character& gone = Spawn<Character>(victimSettings, {0, 0, 1});
    EXPECT_EQ(villains->GetNearest({0, 0, 0}), &gone);
    runtime::Object::DestroyImmediate(&gone.GetGameObject());
    // Destroying an object does not take it off the team at once; the count drops to 2 only when
    // the next search meets the dead entry.
    ASSERT_EQ(villains->contendersAmount(), 3);

    EXPECT_EQ(villains->GetNearest({0, 0, 0}), &a);
    EXPECT_EQ(villains->contendersAmount(), 2);
    EXPECT_EQ(villains->GetCharacterAt(1), &b);

    villains->RemoveCharacter(&a);
    villains->RemoveCharacter(&b);
    EXPECT_EQ(villains->GetNearest({0, 0, 0}), nullptr);
    // An empty team gives null from a search but throws for an index.
    EXPECT_THROW(villains->GetCharacterAt(0), std::out_of_range);
}

// Each call returns a new copy, so changing one character's data reaches neither the settings nor
// other characters that share them. Without this, wounding one villain would wound them all.
TEST_F(CharacterTest, SettingsHandOutSeparateCopies) {
    auto first = victimSettings->characterData();
    auto second = victimSettings->characterData();
    first->hitPoint = 42.f;
    EXPECT_NE(first, second);
    EXPECT_EQ(second->hitPoint, 1.f);
    EXPECT_EQ(victimSettings->hitPoint(), 1.f);
    auto fighterData = fighterSettings->fighterData();
    fighterData->damage = 9.f;
    EXPECT_EQ(fighterSettings->damage(), 1.f);

    Character& one = Spawn<Character>(victimSettings, {0, 0, 0});
    Character& two = Spawn<Character>(victimSettings, {1, 0, 0});
    one.characterData()->movingSpeed = 0.f;
    EXPECT_EQ(two.characterData()->movingSpeed, 5.f);
}

TEST_F(CharacterTest, UninitialisedRefuseHitsAndDeaths) {
    Fighter& fighter = Spawn<Fighter>(fighterSettings, {0, 0, 0});
    // Not woken, so it has its settings and movement but was never initialised.
    Character& raw = Spawn<Character>(victimSettings, {1, 0, 0}, false);
    try {
        raw.Attacked(*fighter.damage(), 1.f);
        FAIL() << "expected NonIntializedException";
    } catch (const characters::NonIntializedException& error) {
        EXPECT_STREQ(error.what(), "The Object is not intialized");
    }
    // Dying and being destroyed are refused in the same way, so an uninitialised character cannot
    // leave a team it never joined.
    EXPECT_THROW(raw.MakeDead(*fighter.damage()), characters::NonIntializedException);
    EXPECT_THROW(raw.MakeDestroy(), characters::NonIntializedException);
    EXPECT_THROW(characters::FighterDamage(nullptr, 1.f), Engine::Exceptions::ArgumentNullException);
}

// Fighters also need fighter settings.
TEST_F(CharacterTest, DefiningNeedsSettingsAndMovement) {
    // Each missing part is tried alone: first a character with movement but no settings, then one
    // with settings but no movement component.
    Character& noSettings = Spawn<Character>(nullptr, {0, 0, 0}, false);
    EXPECT_THROW(noSettings.DefineComponents(), Engine::Exceptions::NullReferenceException);

    auto bare = GameObject::Create("bare");
    auto lonely = bare->AddComponent<Character>();
    lonely->SetSettings(victimSettings);
    bare->SetParent(root.get());
    EXPECT_THROW(lonely->DefineComponents(), Engine::Exceptions::NullReferenceException);

    std::vector<std::string> errors;
    int token = runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
        if (kind == runtime::LogKind::Error) errors.push_back(text);
    });
    auto object = GameObject::Create("fighter");
    object->AddComponent<characters::DestinationTransfrom>();
    auto fighter = std::make_shared<Fighter>();
    // Plain character settings lack the damage data a fighter needs. They are refused with a
    // single logged error instead of an exception, and settings() is left null, so defining the
    // components then fails as if none had been given.
    fighter->SetSettings(victimSettings);
    object->AttachComponent(fighter);
    object->SetParent(root.get());
    // The callback refers to the local error list, so it must be gone before the test ends.
    runtime::Log::Unsubscribe(token);
    EXPECT_EQ(errors, std::vector<std::string>{"The settings inserted is not fighter settings please add figher settings"});
    EXPECT_EQ(fighter->settings(), nullptr);
    EXPECT_THROW(fighter->DefineComponents(), Engine::Exceptions::NullReferenceException);
}

// Waking passes the speeds on to the movement component, ties that component to its character and
// adds the character to the team. The values 7 and 3 differ from each other, so swapped speeds
// would show.
TEST_F(CharacterTest, InitJoinsTeamAndSetsMovementSpeed) {
    victimSettings->_characterData.movingSpeed = 7.f;
    victimSettings->_characterData.lookingSpeed = 3.f;
    Character& character = Spawn<Character>(victimSettings, {0, 0, 0});
    auto* movement = dynamic_cast<characters::DestinationTransfrom*>(character.movement());
    ASSERT_NE(movement, nullptr);
    EXPECT_TRUE(character.isInited());
    EXPECT_EQ(movement->character(), &character);
    EXPECT_EQ(movement->movingSpeed(), 7.f);
    EXPECT_EQ(movement->lookingSpeed(), 3.f);
    EXPECT_EQ(villains->GetCharacterAt(0), &character);
}

}  // namespace
