#pragma once

#include "game/characters/DestinationTransfrom.h"

namespace main {

// Walks the transform to a random whole-numbered point of the ground square -100 .. 99.
class AgentTransfromDestination : public characters::DestinationTransfrom {
public:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace main
