#pragma once

namespace Engine {

// The kind of a switch.
enum class SenserType { Audio = 0, Vibration = 1 };

}  // namespace Engine
