#pragma once

#include <cstdint>

namespace Engine {

// Which screen edge a debug label is aligned to.
enum class GUISide : int32_t { Left = 0, Right = 1 };

}  // namespace Engine
