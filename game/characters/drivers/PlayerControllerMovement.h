#pragma once

#include "game/characters/DirectionController.h"

namespace main {

// Walks world forward through the character controller.
class PlayerControllerMovement : public characters::DirectionController {
public:
    void FixedUpdate() override;
};

}  // namespace main
