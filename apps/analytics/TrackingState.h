#pragma once

#include <cstdint>

namespace apps {

// The user's answer to app tracking.
enum class TrackingState : int32_t { Undefined = 0, Unknown = 1, Restricted = 2, Denied = 3, Authorized = 4 };

}  // namespace apps
