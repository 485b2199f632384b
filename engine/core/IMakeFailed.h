#pragma once

#include <string>

namespace Engine {

// Command that fails the level.
class IMakeFailed {
public:
    virtual ~IMakeFailed() = default;
    // Fails the level with a progress percentage and a reason.
    virtual void MakeFailed(int progress, const std::string& reason) = 0;
};

}  // namespace Engine
