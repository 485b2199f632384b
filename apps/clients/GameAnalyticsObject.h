#pragma once

#include "runtime/components/Component.h"

namespace apps::clients {

// The GameAnalytics client's main scene component: ends and starts its sessions with the
// application's pause and resume, and ends the open one when the application ends.
class GameAnalyticsObject : public runtime::Component {
public:
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
};

}  // namespace apps::clients
