#pragma once

namespace Engine {

// A component registered as the single instance of its type.
class ISingleton {
public:
    virtual ~ISingleton() = default;
    // True while the registered instance is present and not destroyed.
    virtual bool isInited() const = 0;
};

}  // namespace Engine
