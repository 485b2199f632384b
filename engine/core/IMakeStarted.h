#pragma once

namespace Engine {

// Command that starts the level.
class IMakeStarted {
public:
    virtual ~IMakeStarted() = default;
    // Starts the level.
    virtual void MakeStarted() = 0;
};

}  // namespace Engine
