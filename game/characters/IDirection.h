#pragma once

#include <glm/vec3.hpp>

namespace characters {

// Takes the direction a character should go.
class IDirection {
public:
    virtual ~IDirection() = default;
    // Sets the wanted direction.
    virtual void SetDirection(const glm::vec3& direction) = 0;
};

}  // namespace characters
