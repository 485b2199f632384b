#pragma once

#include "game/characters/MovementDestination.h"

namespace characters {

// Walks to the destination by moving the transform directly.
class DestinationTransfrom : public MovementDestination {
public:
    // Moves the object towards the destination by at most the moving speed times deltaTime.
    void MoveHandle(float deltaTime) override;
};

}  // namespace characters
