#pragma once

#include "game/characters/Fighter.h"

namespace main {

// A battle fighter: attacks the nearest opposing character within 5 units every frame.
class Player : public characters::Fighter {
public:
    // Reach of the attack in world units.
    static constexpr float kAttackDistance = 5.f;

    // Wakes up (and joins its team) each time it is enabled.
    void OnEnable() override;
    // Picks the contender, then the battle step.
    void Update() override;
};

}  // namespace main
