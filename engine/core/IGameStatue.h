#pragma once

namespace Engine {

// A level status that a status manager switches to and away from.
class IGameStatue {
public:
    virtual ~IGameStatue() = default;
    // Called when the status stops being current.
    virtual void End() = 0;
    // Called when the status becomes current.
    virtual void Start() = 0;
};

}  // namespace Engine
