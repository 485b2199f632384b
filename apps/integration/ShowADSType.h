#pragma once

#include <cstdint>

namespace apps {

// Which ad provider the bootstrap installs.
enum class ShowADSType : int32_t { Simulator = 0, Debug = 1, Non = 2 };

}  // namespace apps
