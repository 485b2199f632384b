#pragma once

#include <glm/vec3.hpp>

#include "game/characters/CharacterMovement.h"
#include "runtime/scene/Object.h"

namespace runtime {
class CharacterController;
}

namespace characters {

// Keeps walking in the set direction through the object's character controller, with its own
// gravity.
class DirectionController : public CharacterMovement {
public:
    // Takes the controller and the world's gravity, then the base steps.
    void Initialize(Character* character) override;
    // Walks (when allowed) and always falls under gravity.
    void Move(float deltaTime) override;
    // True when the controller's last move went nowhere.
    bool IsOnPosition() const override;

    // The controller, or null before Initialize.
    runtime::CharacterController* controller() const { return m_Controller.Get(); }
    // Whether the last move ended on the ground.
    bool groundedPlayer() const { return m_GroundedPlayer; }
    // The fall velocity kept between steps.
    const glm::vec3& playerVelocity() const { return m_PlayerVelocity; }
    // The vertical gravity in use.
    float gravityValue() const { return m_GravityValue; }

private:
    runtime::Ref<runtime::CharacterController> m_Controller;
    bool m_GroundedPlayer = false;
    glm::vec3 m_PlayerVelocity{0.f};
    float m_GravityValue = 0.f;
};

}  // namespace characters
