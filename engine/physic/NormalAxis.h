#pragma once

#include <cstdint>

namespace Engine {

// Which fixed plane a cross ray meets.
enum class NormalAxis : int32_t {
    // The plane z = -offset (normal world forward).
    Vertical = 0,
    // The plane y = offset (normal world up).
    Horizontal = 1,
};

}  // namespace Engine
