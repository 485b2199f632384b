#pragma once

namespace Engine::DI {

// An object that registers itself in the container when asked to inject.
class IDependency {
public:
    virtual ~IDependency() = default;
    // Registers this object in the container under the key types it chooses.
    virtual void Inject() = 0;
};

}  // namespace Engine::DI
