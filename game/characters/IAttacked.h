#pragma once

namespace characters {

class IDamage;

// Something that takes damage and dies.
class IAttacked {
public:
    virtual ~IAttacked() = default;
    // Takes the attacker's damage over deltaTime.
    virtual void Attacked(IDamage& attacker, float deltaTime) = 0;
    // Dies, killed by the attacker.
    virtual void MakeDead(IDamage& killer) = 0;
};

}  // namespace characters
