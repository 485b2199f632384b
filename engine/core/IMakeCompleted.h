#pragma once

namespace Engine {

// Command that completes the level.
class IMakeCompleted {
public:
    virtual ~IMakeCompleted() = default;
    // Completes the level.
    virtual void MakeCompleted() = 0;
};

}  // namespace Engine
