#pragma once

#include <glm/vec3.hpp>

namespace runtime {

class Rope;

// One particle touching (or about to touch) a collider during a solver step.
struct RopeContact {
    // The particle's index among all particles of the solver.
    int bodyA = -1;
    // The touched collider's index in the physics world's collider registry.
    int bodyB = -1;
    // Gap between the particle's surface and the collider's (negative when inside).
    float distance = 0.f;
    // Closest point on the collider's surface.
    glm::vec3 point{0.f};
    // Surface normal at the point, pointing towards the particle.
    glm::vec3 normal{0.f};
    // The rope of the particle and the particle's index within it.
    Rope* rope = nullptr;
    int particle = -1;
};

}  // namespace runtime
