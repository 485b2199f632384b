#pragma once

namespace Engine {

// Listener of a switch.
class ISenserUpdated {
public:
    virtual ~ISenserUpdated() = default;
    // The switch changed to isEnable (already saved).
    virtual void OnSenserUpdated(bool isEnable) = 0;
};

}  // namespace Engine
