#pragma once

namespace Engine {

// Listener of the level start.
class ILevelStarted {
public:
    virtual ~ILevelStarted() = default;
    // The level has started.
    virtual void LevelStarted() = 0;
};

}  // namespace Engine
