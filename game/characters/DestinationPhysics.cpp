/*
 * Steers by setting a velocity, not a position, which is why the time step goes unused; the
 * physics body does the moving.
 */
#include "game/characters/DestinationPhysics.h"

#include <glm/geometric.hpp>

#include "engine/exceptions/NullReferenceException.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"

namespace characters {

void DestinationPhysics::Initialize(Character* owner) {
    MovementDestination::Initialize(owner);
    runtime::Rigidbody* found = GetGameObject().GetComponent<runtime::Rigidbody>();
    if (found == nullptr) throw Engine::Exceptions::NullReferenceException();
    m_Rigid = runtime::Ref<runtime::Rigidbody>::FromRaw(found);
}

void DestinationPhysics::MoveHandle(float) {
    runtime::Rigidbody* body = m_Rigid.Get();
    if (body == nullptr) return;
    glm::vec3 offset = m_Destination - GetTransform().GetPosition();
    float length = glm::length(offset);
    // Only long offsets are shortened: 5 units away gives full speed, 0.5 away gives half. Height
    // counts in the length, so (3, 4, 0) becomes (0.6, 0.8, 0).
    if (length > 1.f) offset /= length;
    m_Velocity = offset;
    glm::vec3 current = body->GetVelocity();
    body->SetVelocity(glm::vec3(offset.x * m_MovingSpeed, current.y, offset.z * m_MovingSpeed));
}

}  // namespace characters
