#pragma once

#include <cstdint>

namespace Engine {

// The primary pointer button's state in this frame, as the input queries report it.
enum class MouseStatue : int32_t {
    // No pointer activity, or input switched off.
    Non = -1,
    // Held.
    Idle = 0,
    // Went down this frame.
    Down = 1,
    // Went up this frame.
    Up = 2,
};

}  // namespace Engine
