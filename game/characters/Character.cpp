/*
 * Takes a character from set-up to death. DefineComponents has to come before Initialize, which
 * hands this character to the movement it found. Attacked drains the character's own hit points
 * and passes to MakeDead at zero; MakeDead then tells the listeners, the team and the killer, in
 * that order.
 */
#include "game/characters/Character.h"

#include <algorithm>

#include "engine/exceptions/NullReferenceException.h"
#include "game/characters/CharacterSettings.h"
#include "game/characters/CharacterTeam.h"
#include "game/characters/Fighter.h"
#include "game/characters/IDamage.h"
#include "game/characters/NonIntializedException.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"

namespace characters {

void Character::WakeUp() {
    DefineComponents();
    Initialize();
}

void Character::DefineComponents() {
    if (!_settings) throw Engine::Exceptions::NullReferenceException();
    m_CharacterData = _settings->characterData();
    ICharacterMovement* found = GetGameObject().GetComponent<ICharacterMovement>();
    if (found == nullptr) throw Engine::Exceptions::NullReferenceException();
    m_Movement = runtime::Ref<ICharacterMovement>::FromRaw(found);
}

void Character::Initialize() {
    m_IsInited = true;
    if (_settings && _settings->myTeam()) _settings->myTeam()->AddCharacter(this);
    if (ICharacterMovement* move = m_Movement.Get()) move->Initialize(this);
}

void Character::ThrowWhenNotInitialised() const {
    if (!m_IsInited) throw NonIntializedException(NonIntializedException::kMessage);
}

void Character::Attacked(IDamage& attacker, float deltaTime) {
    // With 10 hit points, a damage value of 4 over 0.5 seconds leaves 8. With 1 left, the same hit
    // is cut off at 0 and the character dies.
    ThrowWhenNotInitialised();
    // Hit points only go down: a hit never lifts them above what the character had.
    m_CharacterData->hitPoint = std::max(0.f, m_CharacterData->hitPoint - attacker.value() * deltaTime);
    if (m_CharacterData->hitPoint <= 0.f) MakeDead(attacker);
}

void Character::MakeDead(IDamage& killer) {
    ThrowWhenNotInitialised();
    // The flag and the zero hit points are set before any callback, so listeners already see a
    // dead character, even when MakeDead is called directly.
    m_IsDead = true;
    if (m_CharacterData) m_CharacterData->hitPoint = 0.f;
    deadHandle.Invoke(killer.fighter());
    // Leaving the team comes before OnKill, so the killer's reaction runs after this entry has
    // been taken out of the list.
    if (_settings && _settings->myTeam()) _settings->myTeam()->RemoveCharacter(this);
    killer.OnKill(this);
    MakeDestroy();
}

void Character::MakeDestroy() { ThrowWhenNotInitialised(); }

void Character::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_settings", _settings);
}

}  // namespace characters
