#pragma once

namespace characters {

class Character;
class Fighter;

// The damage a fighter deals.
class IDamage {
public:
    virtual ~IDamage() = default;
    // The fighter that deals the damage.
    virtual Fighter* fighter() const = 0;
    // Damage per unit of time.
    virtual float value() const = 0;
    // Changes the damage per unit of time.
    virtual void value(float newValue) = 0;
    // Tells the fighter that it killed a character.
    virtual void OnKill(Character* dead) = 0;
};

}  // namespace characters
