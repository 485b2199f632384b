#pragma once

#include <glm/vec3.hpp>

namespace runtime {

// A half-line in world space: an origin and a direction (not necessarily of unit length).
struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
    // The point at a distance along the normalised direction.
    glm::vec3 GetPoint(float distance) const;
};

}  // namespace runtime
