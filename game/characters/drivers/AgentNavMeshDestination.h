#pragma once

#include "game/characters/DestinationNavMesh.h"

namespace main {

// Chases its destination over the navigation mesh, one physics step at a time.
class AgentNavMeshDestination : public characters::DestinationNavMesh {
public:
    void FixedUpdate() override;
};

}  // namespace main
