#pragma once

namespace Engine {

// Listener of the level completion.
class ILevelCompleted {
public:
    virtual ~ILevelCompleted() = default;
    // The level has been completed.
    virtual void LevelCompleted() = 0;
};

}  // namespace Engine
