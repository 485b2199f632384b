/*
 * Steers a rigid body by setting its velocity instead of its position. Move sets full speed along
 * the direction or, when walking is not allowed, takes a little speed off each step until the body
 * stops. Both ways go through SetVelocity, which keeps the body's own vertical speed so that
 * falling goes on.
 */
#include "game/characters/DirectionPhysics.h"

#include <glm/geometric.hpp>

#include "engine/exceptions/NullReferenceException.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/Rigidbody.h"

namespace characters {

void DirectionPhysics::Move(float deltaTime) {
    if (AllowMove()) {
        SetVelocity(m_Direction * m_MovingSpeed);
        return;
    }
    runtime::Rigidbody* body = _rigid.Get();
    if (body == nullptr) throw Engine::Exceptions::NullReferenceException();
    glm::vec3 current = body->GetVelocity();
    float length = glm::length(current);
    float step = m_MovingSpeed * deltaTime;
    // With speed 5 and deltaTime 0.02 the step is 0.1, so (3, 0, 4) of length 5 shrinks to (2.94,
    // 0, 3.92).
    SetVelocity(length <= step || length == 0.f ? glm::vec3(0.f) : current - current / length * step);
}

void DirectionPhysics::SetRigid(runtime::Rigidbody* body) { _rigid = runtime::Ref<runtime::Rigidbody>::FromRaw(body); }

bool DirectionPhysics::IsOnPosition() const {
    runtime::Rigidbody* body = _rigid.Get();
    return body == nullptr || body->GetVelocity() == glm::vec3(0.f);
}

void DirectionPhysics::SetVelocity(const glm::vec3& newVelocity) {
    runtime::Rigidbody* body = _rigid.Get();
    if (body == nullptr) throw Engine::Exceptions::NullReferenceException();
    body->SetVelocity(glm::vec3(newVelocity.x, body->GetVelocity().y, newVelocity.z));
}

void DirectionPhysics::VisitFields(runtime::FieldVisitor& v) {
    CharacterMovement::VisitFields(v);
    v.Visit("_rigid", _rigid);
}

}  // namespace characters
