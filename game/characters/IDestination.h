#pragma once

#include <glm/vec3.hpp>

namespace characters {

// A movement towards a target point.
class IDestination {
public:
    virtual ~IDestination() = default;
    // The target point.
    virtual glm::vec3 destination() const = 0;
    // Sets a new target point.
    virtual void SetDestination(const glm::vec3& position) = 0;
    // The variant's own way of moving one step.
    virtual void MoveHandle(float deltaTime) = 0;
    // Called when the target point has been reached.
    virtual void OnReached() = 0;
};

}  // namespace characters
