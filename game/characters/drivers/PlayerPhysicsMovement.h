#pragma once

#include "game/characters/DirectionPhysics.h"

namespace main {

// Walks world forward by rigid-body velocity.
class PlayerPhysicsMovement : public characters::DirectionPhysics {
public:
    void FixedUpdate() override;
};

}  // namespace main
