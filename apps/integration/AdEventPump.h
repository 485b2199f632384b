#pragma once

#include "runtime/components/Component.h"

namespace apps {

// Hands the ad provider's reports to the game once a frame, on the main thread.
class AdEventPump : public runtime::Component {
public:
    void Update() override;
};

}  // namespace apps
