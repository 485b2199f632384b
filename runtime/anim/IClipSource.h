#pragma once

#include <vector>

#include "runtime/anim/AnimationClip.h"

namespace runtime {

// An asset that carries animation clips of its own (an imported model).
class IClipSource {
public:
    virtual ~IClipSource() = default;
    // The clips, with bone paths relative to the model's root.
    virtual const std::vector<AnimationClip>& Clips() const = 0;
};

}  // namespace runtime
