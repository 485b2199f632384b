/*
 * Passes the destination and speed on to a navigation agent and reads the direction back from it.
 * The base step runs first in each override that has one; Initialize depends on this, since the
 * agent is given the speed found in m_MovingSpeed.
 */
#include "game/characters/DestinationNavMesh.h"

#include "engine/exceptions/NullReferenceException.h"
#include "runtime/nav/NavMeshAgent.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"

namespace characters {

void DestinationNavMesh::Initialize(Character* owner) {
    MovementDestination::Initialize(owner);
    runtime::NavMeshAgent* found = GetGameObject().GetComponent<runtime::NavMeshAgent>();
    if (found == nullptr) throw Engine::Exceptions::NullReferenceException();
    m_Agent = runtime::Ref<runtime::NavMeshAgent>::FromRaw(found);
    found->SetSpeed(m_MovingSpeed);
}

void DestinationNavMesh::MoveHandle(float) {
    // Without an agent the last direction stays.
    if (runtime::NavMeshAgent* nav = m_Agent.Get()) SetDirection(nav->GetNextPosition() - GetTransform().GetPosition());
}

void DestinationNavMesh::SetDestination(const glm::vec3& position) {
    MovementDestination::SetDestination(position);
    // Before Initialize there is no agent, so only the base step takes effect.
    if (runtime::NavMeshAgent* nav = m_Agent.Get()) nav->SetDestination(position);
}

void DestinationNavMesh::SetMovingSpeed(float speed) {
    MovementDestination::SetMovingSpeed(speed);
    if (runtime::NavMeshAgent* nav = m_Agent.Get()) nav->SetSpeed(speed);
}

}  // namespace characters
