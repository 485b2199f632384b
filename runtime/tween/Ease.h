#pragma once

#include <string>

namespace runtime {

// Shapes of a tween's progress over its duration.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// Default overshoot of the back eases; the flash eases read it as their number of flashes.
constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress of t in [0, 1]; every ease maps 0 to 0 and 1 to 1.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.f);

// The ease named in a file ("InOutQuad", ...); false when the name is unknown.
bool ParseEase(const std::string& name, Ease& out);

}  // namespace runtime
