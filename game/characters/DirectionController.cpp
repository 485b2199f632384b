/*
 * Walks a character through the physics character controller. Initialize fetches the controller
 * and the gravity, and every Move then sends the body a walking step, if allowed, and a falling
 * step. The fall speed is kept in m_PlayerVelocity and carries over from one Move to the next.
 * Until Initialize has run, Move does nothing and IsOnPosition answers true.
 */
#include "game/characters/DirectionController.h"

#include "engine/exceptions/NullReferenceException.h"
#include "runtime/physics/CharacterController.h"
#include "runtime/physics/Physics.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

namespace characters {

void DirectionController::Initialize(Character* owner) {
    runtime::CharacterController* found = GetGameObject().GetComponent<runtime::CharacterController>();
    if (found == nullptr) throw Engine::Exceptions::NullReferenceException();
    m_Controller = runtime::Ref<runtime::CharacterController>::FromRaw(found);
    m_GravityValue = runtime::Physics::GetGravity().y;
    CharacterMovement::Initialize(owner);
}

void DirectionController::Move(float deltaTime) {
    runtime::CharacterController* body = m_Controller.Get();
    if (body == nullptr) return;
    m_GroundedPlayer = body->IsGrounded();
    // Landing clears the built-up fall speed, which would otherwise keep growing while the body
    // stands; an upward velocity is left as it is.
    if (m_GroundedPlayer && m_PlayerVelocity.y < 0.f) m_PlayerVelocity.y = 0.f;
    if (AllowMove()) body->Move(m_Direction * m_MovingSpeed * deltaTime);
    // The fall runs on the engine's frame time (the physics step inside one), not on deltaTime.
    float frame = runtime::Time::DeltaTime();
    m_PlayerVelocity.y += m_GravityValue * frame;
    body->Move(m_PlayerVelocity * frame);
}

bool DirectionController::IsOnPosition() const {
    runtime::CharacterController* body = m_Controller.Get();
    return body == nullptr || body->GetVelocity() == glm::vec3(0.f);
}

}  // namespace characters
