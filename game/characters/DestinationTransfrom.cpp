/*
 * Moves the object straight to the destination, height included, by writing its position.
 */
#include "game/characters/DestinationTransfrom.h"

#include <glm/geometric.hpp>

#include "runtime/scene/Transform.h"

namespace characters {

void DestinationTransfrom::MoveHandle(float deltaTime) {
    runtime::Transform& transform = GetTransform();
    glm::vec3 position = transform.GetPosition();
    glm::vec3 offset = m_Destination - position;
    float distance = glm::length(offset);
    float step = m_MovingSpeed * deltaTime;
    // Speed 5 over 0.1 seconds steps 0.5, so a remaining 0.3 lands exactly instead of
    // overshooting. The zero test guards the division.
    if (distance <= step || distance == 0.f)
        transform.SetPosition(m_Destination);
    else
        transform.SetPosition(position + offset / distance * step);
}

}  // namespace characters
