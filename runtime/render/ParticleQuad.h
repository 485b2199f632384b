#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace runtime {

// One particle as the renderer draws it: a quad facing the camera.
struct ParticleQuad {
    // Centre in world space.
    glm::vec3 position{0.f};
    // Width in world units.
    float size = 0.f;
    glm::vec4 color{1.f};
    // Turn about the view direction, in radians.
    float angle = 0.f;
    // Height over width.
    float aspect = 1.f;
};

// How a batch of particles is shaded.
enum class ParticleShape {
    // Soft round dots (sparks, dust).
    Disc = 0,
    // Hard-edged quads (confetti).
    Square = 1,
};

}  // namespace runtime
