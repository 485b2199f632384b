/*
 * Gives a character a target and the means to hurt it. DefineComponents must run before Attack,
 * because it builds m_Damage from the fighter's own data copy. UpdateContender picks a target, and
 * a kill comes back through the damage object to OnKill, which raises killHandle.
 */
#include "game/characters/Fighter.h"

#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "game/characters/CharacterTeam.h"
#include "game/characters/FighterDamage.h"
#include "game/characters/FighterSettings.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Transform.h"

namespace characters {

void Fighter::Awake() { OnValidate(); }

void Fighter::OnValidate() {
    if (_settings && !std::dynamic_pointer_cast<FighterSettings>(_settings)) {
        runtime::Log::Error("The settings inserted is not fighter settings please add figher settings");
        _settings.reset();
    }
}

void Fighter::DefineComponents() {
    Character::DefineComponents();
    // Empty settings also cast to null, so both missing and wrong settings end in the exception
    // below.
    m_FighterSettings = std::dynamic_pointer_cast<FighterSettings>(_settings);
    if (!m_FighterSettings) throw Engine::Exceptions::NullReferenceException();
    m_FighterData = m_FighterSettings->fighterData();
    // The damage object takes the number by value; a later change to m_FighterData does not reach
    // it.
    m_Damage = std::make_shared<FighterDamage>(this, m_FighterData->damage);
}

void Fighter::UpdateContender() {
    if (hasContender()) return;
    std::shared_ptr<CharacterTeam> opponents = m_FighterSettings ? m_FighterSettings->contenders() : nullptr;
    if (!opponents) throw Engine::Exceptions::NullReferenceException();
    ChangeContender(opponents->GetNearest(GetTransform().GetPosition()));
}

void Fighter::ChangeContender(Character* newContender) {
    // GetNearest may hand over null here; the old reference then stays and no change is announced.
    if (newContender == nullptr || newContender == m_Contender.Get()) return;
    m_Contender = runtime::Ref<Character>::FromRaw(newContender);
    OnChangedContender();
}

void Fighter::Attack(Character* victim, float deltaTime) {
    // The victim is checked first, so null throws even while hitting is switched off.
    if (victim == nullptr) throw Engine::Exceptions::ArgumentNullException();
    if (AllowHit()) victim->Attacked(*m_Damage, deltaTime);
}

void Fighter::OnKill(Character* victim) { killHandle.Invoke(victim); }

bool Fighter::AllowHit() const { return m_EnableAttack && hasContender(); }

}  // namespace characters
