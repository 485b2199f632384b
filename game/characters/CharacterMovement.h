#pragma once

#include <glm/vec3.hpp>

#include "game/characters/ICharacterMovement.h"
#include "runtime/components/Component.h"

namespace characters {

class Character;

// Base of the movement components: speeds from the character's data copy, a horizontal wanted
// direction, and switches for moving and turning.
class CharacterMovement : public runtime::Component, public ICharacterMovement {
public:
    // Moving allowed (false until initialised).
    virtual bool enableMove() const { return m_EnableMove; }
    virtual void enableMove(bool enable) { m_EnableMove = enable; }
    // Turning allowed (false until initialised).
    virtual bool enableLook() const { return m_EnableLook; }
    virtual void enableLook(bool enable) { m_EnableLook = enable; }
    // Takes the character and its speeds; a missing character is ignored.
    void Initialize(Character* character) override;
    // Initialised and moving allowed.
    virtual bool AllowMove() const;
    // True when the movement has nothing left to do.
    virtual bool IsOnPosition() const = 0;
    // Stores the moving speed.
    virtual void SetMovingSpeed(float speed);
    // Initialised, turning allowed and a direction set.
    virtual bool AllowLook() const;
    // Stores the direction without its vertical part.
    void SetDirection(const glm::vec3& direction) override;
    // Stores the turning speed.
    virtual void SetLookingSpeed(float speed);
    // The object faces the wanted direction within 1 degree.
    virtual bool IsLooking() const;
    // Swings the forward vector towards the wanted direction.
    void Look(float deltaTime) override;
    // Moves when moving is allowed.
    void ControllerMovement(float deltaTime);

    // The owner, or null before Initialize.
    Character* character() const { return m_Character; }
    // True once Initialize ran.
    bool isInited() const { return m_IsInited; }
    // The wanted direction (y always 0, not normalised).
    const glm::vec3& direction() const { return m_Direction; }
    // Units per second.
    float movingSpeed() const { return m_MovingSpeed; }
    // Turning speed.
    float lookingSpeed() const { return m_MookingSpeed; }

protected:
    Character* m_Character = nullptr;
    bool m_IsInited = false;
    glm::vec3 m_Direction{0.f};
    float m_MovingSpeed = 0.f;
    float m_MookingSpeed = 0.f;

private:
    bool m_EnableMove = false;
    bool m_EnableLook = false;
};

}  // namespace characters
