#pragma once

#include "game/characters/IDirection.h"
#include "game/characters/IMovement.h"

namespace characters {

class Character;

// The movement component a character finds on its own object.
class ICharacterMovement : public IMovement, public IDirection {
public:
    // Hands the owning character to the movement.
    virtual void Initialize(Character* character) = 0;
};

}  // namespace characters
