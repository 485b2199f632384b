/*
 * Hands each body over to the physics simulation and starts all of them with the same velocity and
 * spin, passing over references that yield no body.
 */
#include "game/gameplay/Ragdoll.h"

#include "runtime/physics/Rigidbody.h"

namespace gameplay {

void LaunchRagdoll(const std::vector<runtime::Ref<runtime::Rigidbody>>& bodies, const glm::vec3& velocity) {
    for (const auto& reference : bodies) {
        runtime::Rigidbody* body = reference.Get();
        if (body == nullptr) continue;
        body->SetUseGravity(true);
        // This comes before the velocity and torque, which do not drive a kinematic body.
        body->SetKinematic(false);
        body->SetVelocity(velocity);
        body->AddTorque(glm::vec3(-250.f, 0.f, 0.f), runtime::ForceMode::VelocityChange);
    }
}

}  // namespace gameplay
