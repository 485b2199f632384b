#pragma once

#include <glm/vec3.hpp>

#include "game/characters/MovementDestination.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Rigidbody;
}

namespace characters {

// Walks to the destination by the horizontal velocity of its object's rigid body, leaving the
// vertical velocity to gravity; it slows down within one unit of the destination.
class DestinationPhysics : public MovementDestination {
public:
    // The destination steps, then takes the rigid body.
    void Initialize(Character* character) override;
    // Sets the horizontal velocity from the offset to the destination (at most 1 long).
    void MoveHandle(float deltaTime) override;

    // The rigid body, or null before Initialize.
    runtime::Rigidbody* rigid() const { return m_Rigid.Get(); }
    // The last offset towards the destination, at most 1 long.
    const glm::vec3& velocity() const { return m_Velocity; }

private:
    runtime::Ref<runtime::Rigidbody> m_Rigid;
    glm::vec3 m_Velocity{0.f};
};

}  // namespace characters
