#pragma once

namespace characters {

class Character;

// Something that attacks characters.
class IFighter {
public:
    virtual ~IFighter() = default;
    // Master switch for hitting.
    virtual bool enableAttack() const = 0;
    virtual void enableAttack(bool enable) = 0;
    // Hits a victim over deltaTime.
    virtual void Attack(Character* victim, float deltaTime) = 0;
    // Called when a victim died of this fighter's damage.
    virtual void OnKill(Character* victim) = 0;
};

}  // namespace characters
