#pragma once

namespace Engine {

// A teardown hook.
class IDestroy {
public:
    virtual ~IDestroy() = default;
    // Releases what the object holds.
    virtual void Teardown() = 0;
};

}  // namespace Engine
