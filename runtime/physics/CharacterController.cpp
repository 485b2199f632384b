/*
 * Moves a character through the physics system and records the outcome: flags, grounded state and
 * velocity. The shape setters raise Collider's version counter instead of calling physics
 * themselves.
 */
#include "runtime/physics/CharacterController.h"

#include <glm/geometric.hpp>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

namespace runtime {

uint32_t CharacterController::Move(const glm::vec3& offset) {
    glm::vec3 before = GetTransform().GetPosition();
    PhysicsSystem* physics = IsActiveAndEnabled() ? PhysicsSystem::Current() : nullptr;
    // A skipped move clears velocity and flags but leaves m_Grounded as the last performed move
    // set it.
    if (physics == nullptr || glm::length(offset) < _minMoveDistance) {
        m_Velocity = glm::vec3(0.f);
        m_Flags = CollisionNone;
        return m_Flags;
    }
    bool grounded = false;
    m_Flags = physics->MoveCharacter(*this, offset, grounded);
    m_Grounded = grounded;
    float dt = Time::DeltaTime();
    // Uses the distance really covered: asked for 0.5 but stopped after 0.2 in 0.1 s, it gives 2,
    // not 5. A zero frame time gives zero instead of a division by zero.
    m_Velocity = dt > 0.f ? (GetTransform().GetPosition() - before) / dt : glm::vec3(0.f);
    return m_Flags;
}

void CharacterController::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CharacterController::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Visit("center", _center);
    v.Visit("radius", _radius);
    v.Visit("height", _height);
    v.Visit("slopeLimit", _slopeLimit);
    v.Visit("skinWidth", _skinWidth);
    v.Visit("minMoveDistance", _minMoveDistance);
}

}  // namespace runtime
