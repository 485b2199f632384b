/*
 * Holds a fighter's damage value and passes kills back to the fighter, a plain pointer that must
 * stay valid meanwhile.
 */
#include "game/characters/FighterDamage.h"

#include "engine/exceptions/ArgumentNullException.h"
#include "game/characters/Fighter.h"

namespace characters {

FighterDamage::FighterDamage(Fighter* fighter, float value) : m_Fighter(fighter), m_Value(value) {
    if (fighter == nullptr) throw Engine::Exceptions::ArgumentNullException();
}

void FighterDamage::OnKill(Character* dead) { m_Fighter->OnKill(dead); }

}  // namespace characters
