#pragma once

namespace Engine {

// An unlock hook.
class IUnlock {
public:
    virtual ~IUnlock() = default;
    // Unlocks the object.
    virtual void Unlock() = 0;
};

}  // namespace Engine
