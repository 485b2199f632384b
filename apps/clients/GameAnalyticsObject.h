#pragma once

#include "runtime/components/Component.h"

namespace apps::clients {

// The GameAnalytics client's main scene component: ends and starts its sessions with the
// application's pause and resume.
class GameAnalyticsObject : public runtime::Component {
public:
    void OnApplicationPause(bool paused) override;
};

}  // namespace apps::clients
