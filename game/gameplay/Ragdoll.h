#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "runtime/scene/Object.h"

namespace runtime {
class Rigidbody;
}

namespace gameplay {

// Lets the body parts fall: gravity on, non-kinematic, the given velocity, and a spin of 250 about
// the world left axis applied as an immediate change of angular velocity.
void LaunchRagdoll(const std::vector<runtime::Ref<runtime::Rigidbody>>& bodies, const glm::vec3& velocity);

}  // namespace gameplay
