#pragma once

#include "runtime/components/Component.h"

namespace apps::clients {

// The GameAnalytics client's component for its automatic events. The game turns none of them on,
// so it only marks where the client's scene side lives.
class GameAnalyticsSpecialEvents : public runtime::Component {};

}  // namespace apps::clients
