#pragma once

namespace Engine {

// Listener of the level failure.
class ILevelFailed {
public:
    virtual ~ILevelFailed() = default;
    // The level has failed.
    virtual void LevelFailed() = 0;
};

}  // namespace Engine
