#pragma once

#include "game/characters/IDamage.h"

namespace characters {

// The damage object of a fighter.
class FighterDamage : public IDamage {
public:
    // A damage of value per unit of time dealt by fighter; a missing fighter is refused.
    FighterDamage(Fighter* fighter, float value);

    Fighter* fighter() const override { return m_Fighter; }
    float value() const override { return m_Value; }
    void value(float newValue) override { m_Value = newValue; }
    // Forwards the kill to the fighter.
    void OnKill(Character* dead) override;

private:
    Fighter* m_Fighter;
    float m_Value;
};

}  // namespace characters
