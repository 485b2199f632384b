#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace gameplay {

// The point reached going from current towards target by at most maxDistance.
inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 offset = target - current;
    float distance = glm::length(offset);
    if (distance <= maxDistance || distance == 0.f) return target;
    return current + offset / distance * maxDistance;
}

// Arrival is a squared distance below this.
constexpr float kArrivalSquaredDistance = 0.05f;

}  // namespace gameplay
