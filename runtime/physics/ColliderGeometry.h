#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "runtime/physics/Collider.h"

namespace runtime {

// A snapshot of a collider's shape in world space, for fast point queries (rope particles).
struct ColliderGeometry {
    const Collider* collider = nullptr;
    ColliderShape shape = ColliderShape::Box;
    bool trigger = false;
    // World placement of the shape's centre.
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    // Box: half extents. Sphere: radius in x. Capsule: radius in x, half the segment length in y.
    glm::vec3 extents{0.f};
    // Capsule: world-space unit axis of the segment.
    glm::vec3 axis{0.f, 1.f, 0.f};
    // Mesh: world-space triangles, three corners each.
    std::vector<glm::vec3> triangles;
    // World-space bounds.
    glm::vec3 boundsMin{0.f};
    glm::vec3 boundsMax{0.f};

    // Takes the snapshot from the collider's current transform and fields.
    static ColliderGeometry Capture(const Collider& collider);
    // Signed distance from a point to the surface (negative inside) and the outward normal there.
    float SignedDistance(const glm::vec3& point, glm::vec3& normal) const;
};

}  // namespace runtime
