#pragma once

namespace Engine {

// Small angle helpers of the framework.
class Math {
public:
    // Maps an angle in [0, 360) to [-180, 180): 180 and above lose a full turn.
    static float ResetAngle(float angle) { return angle >= 180.f ? angle - 360.f : angle; }
};

}  // namespace Engine
