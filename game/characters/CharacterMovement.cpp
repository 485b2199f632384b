/*
 * Holds the direction, speeds and switches that concrete movements build on. Initialize needs the
 * owner's data copy to exist, as both speeds are read from it. ControllerMovement tests AllowMove
 * before it moves, while Look leaves the AllowLook test to its caller.
 */
#include "game/characters/CharacterMovement.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/characters/Character.h"
#include "runtime/scene/Transform.h"

namespace characters {

namespace {
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    glm::vec3 offset = target - current;
    float distance = glm::length(offset);
    // Landing on the target avoids overshoot: 10 units away, a limit of 3 goes 3 units and a limit
    // of 12 goes the full 10. The zero test keeps the division below from dividing by 0.
    if (distance <= maxDelta || distance == 0.f) return target;
    return current + offset / distance * maxDelta;
}
}  // namespace

void CharacterMovement::Initialize(Character* owner) {
    if (owner == nullptr) return;
    m_IsInited = true;
    enableMove(true);
    enableLook(true);
    m_Character = owner;
    m_MovingSpeed = owner->characterData()->movingSpeed;
    m_MookingSpeed = owner->characterData()->lookingSpeed;
}

bool CharacterMovement::AllowMove() const { return m_IsInited && enableMove(); }

void CharacterMovement::SetMovingSpeed(float speed) { m_MovingSpeed = speed; }

bool CharacterMovement::AllowLook() const {
    return m_IsInited && enableLook() && m_Direction != glm::vec3(0.f);
}

void CharacterMovement::SetDirection(const glm::vec3& newDirection) {
    m_Direction = glm::vec3(newDirection.x, 0.f, newDirection.z);
}

void CharacterMovement::SetLookingSpeed(float speed) { m_MookingSpeed = speed; }

bool CharacterMovement::IsLooking() const {
    glm::vec3 forward = GetTransform().Forward();
    float lengths = glm::length(forward) * glm::length(m_Direction);
    // A zero direction counts as faced, as an angle of zero.
    if (lengths < 1e-15f) return true;
    // Rounding can push the cosine slightly past 1, where acos gives NaN, so it is clamped first.
    float cosine = glm::clamp(glm::dot(forward, m_Direction) / lengths, -1.f, 1.f);
    return glm::degrees(std::acos(cosine)) <= 1.f;
}

void CharacterMovement::Look(float deltaTime) {
    // The limit is a straight-line distance between vectors, not an angle: speed 5 over 0.02
    // seconds shifts the forward vector by at most 0.1.
    glm::vec3 forward = MoveTowards(GetTransform().Forward(), m_Direction, m_MookingSpeed * deltaTime);
    // A zero vector faces nowhere, so the object keeps its present facing.
    if (glm::length(forward) == 0.f) return;
    GetTransform().SetForward(forward);
}

void CharacterMovement::ControllerMovement(float deltaTime) {
    if (AllowMove()) Move(deltaTime);
}

}  // namespace characters
