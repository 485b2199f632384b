#pragma once

#include <glm/vec3.hpp>

namespace Engine {

// The positions of one pointer gesture, copied into every notification. The computed properties
// read the pointer position at the moment they are called.
struct InputInfo {
    // Pointer position (screen pixels, z = 0) at the last delivered drag step.
    glm::vec3 lastPosition{0.f};
    // Pointer position where the press began.
    glm::vec3 initPoint{0.f};

    // The current pointer position.
    glm::vec3 currentPosition() const;
    // Current position minus initPoint.
    glm::vec3 daltaDrag() const;
    // Distance from initPoint to the current position.
    float lengthDrag() const;
    // Current position minus lastPosition.
    glm::vec3 lastDaltaDrag() const;
};

}  // namespace Engine
