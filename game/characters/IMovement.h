#pragma once

namespace characters {

// Moves and turns a character over a span of time.
class IMovement {
public:
    virtual ~IMovement() = default;
    // Moves over deltaTime seconds.
    virtual void Move(float deltaTime) = 0;
    // Turns over deltaTime seconds.
    virtual void Look(float deltaTime) = 0;
};

}  // namespace characters
