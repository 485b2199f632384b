#pragma once

#include <glm/vec3.hpp>

#include "game/characters/CharacterMovement.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Rigidbody;
}

namespace characters {

// Keeps walking in the set direction by the horizontal velocity of a rigid body.
class DirectionPhysics : public CharacterMovement {
public:
    // Walks when allowed; otherwise brakes the horizontal velocity.
    void Move(float deltaTime) override;
    // True when the body stands still.
    bool IsOnPosition() const override;
    // Sets the horizontal velocity, keeping the vertical one.
    void SetVelocity(const glm::vec3& newVelocity);

    // The rigid body set in the file (or by SetRigid).
    runtime::Rigidbody* rigid() const { return _rigid.Get(); }
    void SetRigid(runtime::Rigidbody* body);

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    runtime::Ref<runtime::Rigidbody> _rigid;
};

}  // namespace characters
