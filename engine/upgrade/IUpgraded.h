#pragma once

namespace Engine {

// Listener of upgrade level changes.
class IUpgraded {
public:
    virtual ~IUpgraded() = default;
    // The upgrade reached a new level (already saved).
    virtual void OnUpgrade(int level) = 0;
};

}  // namespace Engine
