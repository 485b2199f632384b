#pragma once

#include <memory>

#include "game/characters/Character.h"
#include "game/characters/FighterData.h"
#include "game/characters/IDamage.h"
#include "game/characters/IFighter.h"

namespace characters {

class FighterSettings;

// A character that takes the nearest member of the opposing team as its contender and damages it.
class Fighter : public Character, public IFighter {
public:
    // The character steps, then the fighter settings, its own fighter data and its damage object.
    void DefineComponents() override;

    bool enableAttack() const override { return m_EnableAttack; }
    void enableAttack(bool enable) override { m_EnableAttack = enable; }
    // Keeps a live contender; otherwise takes the nearest member of the opposing team.
    virtual void UpdateContender();
    // Hook called when the contender changed.
    virtual void OnChangedContender() {}
    // Hits a victim when hitting is allowed; a missing victim is refused.
    void Attack(Character* victim, float deltaTime) override;
    // Raises killHandle with the victim.
    void OnKill(Character* victim) override;
    // Hitting is switched on and there is a contender.
    virtual bool AllowHit() const;
    // Clears settings that are not fighter settings, with an error line.
    virtual void OnValidate();
    // Takes a new contender (a missing one or the current one is ignored).
    void ChangeContender(Character* newContender);

    // The settings as fighter settings (null when they are not).
    const std::shared_ptr<FighterSettings>& fighterSettings() const { return m_FighterSettings; }
    // The fighter's own data copy (null before DefineComponents).
    const std::shared_ptr<FighterData>& fighterData() const { return m_FighterData; }
    // The current target, or null once its object is gone.
    Character* contender() const { return m_Contender.Get(); }
    // True while the contender's object exists.
    bool hasContender() const { return m_Contender.Get() != nullptr; }
    // The fighter's damage object (null before DefineComponents).
    const std::shared_ptr<IDamage>& damage() const { return m_Damage; }

    void Awake() override;

    // Raised with the victim when the fighter kills.
    Main::ActionList<Character*> killHandle;

protected:
    std::shared_ptr<IDamage> m_Damage;

private:
    std::shared_ptr<FighterSettings> m_FighterSettings;
    std::shared_ptr<FighterData> m_FighterData;
    runtime::Ref<Character> m_Contender;
    bool m_EnableAttack = true;
};

}  // namespace characters
