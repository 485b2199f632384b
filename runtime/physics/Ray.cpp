/*
 * Steps a world-space distance along a ray, returning the origin for a zero direction.
 */
#include "runtime/physics/Ray.h"

#include <glm/geometric.hpp>

namespace runtime {

glm::vec3 Ray::GetPoint(float distance) const {
    float length = glm::length(direction);
    if (length <= 0.f) return origin;
    return origin + direction * (distance / length);
}

}  // namespace runtime
