#pragma once

#include <memory>

#include "game/characters/CharacterData.h"
#include "game/characters/IAttacked.h"
#include "game/characters/ICharacterMovement.h"
#include "game/common/ActionList.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace characters {

class CharacterSettings;

// A character: its own copy of hit points and speeds, a team and a movement component on the same
// object. Its owner calls WakeUp (or the two steps) before it takes part in a fight.
class Character : public runtime::Component, public IAttacked {
public:
    // DefineComponents then Initialize.
    void WakeUp();
    // Takes its own copy of the settings' data and finds the movement; throws when either is missing.
    virtual void DefineComponents();
    // Joins its team and initialises the movement.
    virtual void Initialize();
    // Loses the attacker's damage over deltaTime and dies at 0 hit points.
    void Attacked(IDamage& attacker, float deltaTime) override;
    // Dies: tells its listeners and the killer, and leaves its team.
    void MakeDead(IDamage& killer) override;
    // The last death step; the object stays (owners remove it when they want it gone).
    void MakeDestroy();

    // The settings, or null.
    const std::shared_ptr<CharacterSettings>& settings() const { return _settings; }
    // Sets the settings (tests and code-built characters).
    void SetSettings(std::shared_ptr<CharacterSettings> settings) { _settings = std::move(settings); }
    // The character's own data copy (null before DefineComponents).
    const std::shared_ptr<CharacterData>& characterData() const { return m_CharacterData; }
    // The movement component (null before DefineComponents).
    ICharacterMovement* movement() const { return m_Movement.Get(); }
    // True once MakeDead ran.
    bool isDead() const { return m_IsDead; }
    // True once Initialize ran.
    bool isInited() const { return m_IsInited; }

    void VisitFields(runtime::FieldVisitor& v) override;

    // Raised on death with the fighter that killed the character.
    Main::ActionList<Character*> deadHandle;

protected:
    std::shared_ptr<CharacterSettings> _settings;

private:
    void ThrowWhenNotInitialised() const;

    std::shared_ptr<CharacterData> m_CharacterData;
    runtime::Ref<ICharacterMovement> m_Movement;
    bool m_IsDead = false;
    bool m_IsInited = false;
};

}  // namespace characters
