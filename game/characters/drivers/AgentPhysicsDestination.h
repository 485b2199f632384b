#pragma once

#include "game/characters/DestinationPhysics.h"

namespace main {

// Walks by rigid-body velocity to the point (100, 0, 100).
class AgentPhysicsDestination : public characters::DestinationPhysics {
public:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace main
