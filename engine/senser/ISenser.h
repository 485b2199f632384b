#pragma once

#include "engine/events/Event.h"
#include "engine/senser/ISenserUpdated.h"

namespace Engine {

// A saved on/off switch.
class ISenser {
public:
    virtual ~ISenser() = default;
    // The change channel.
    virtual Event<ISenserUpdated>& OnProductUpdated() = 0;
    // True when the saved value is 1.
    virtual bool isEnable() = 0;
    // Turns the switch over.
    virtual void SwitchEnable() = 0;
    // Sets the switch; nothing happens when it already has that state.
    virtual void SetEnable(bool enable) = 0;
};

}  // namespace Engine
