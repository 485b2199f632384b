#pragma once

#include "game/characters/MovementDestination.h"
#include "runtime/scene/Object.h"

namespace runtime {
class NavMeshAgent;
}

namespace characters {

// Walks to the destination with the navigation-mesh agent of its object, which moves and turns
// the object by itself.
class DestinationNavMesh : public MovementDestination {
public:
    // The destination steps, then takes the agent and gives it the moving speed.
    void Initialize(Character* character) override;
    // Aims the direction at the agent's next position; moves nothing itself.
    void MoveHandle(float deltaTime) override;
    // The destination steps, then the agent's destination.
    void SetDestination(const glm::vec3& position) override;
    // Stores the speed and gives it to the agent at once.
    void SetMovingSpeed(float speed) override;

    // The agent, or null before Initialize.
    runtime::NavMeshAgent* agent() const { return m_Agent.Get(); }

private:
    runtime::Ref<runtime::NavMeshAgent> m_Agent;
};

}  // namespace characters
