#pragma once

#include "engine/input/InputInfo.h"

namespace Engine {

// Receives the pointer's drag notifications of the input pump.
class IDrag {
public:
    virtual ~IDrag() = default;
    // Called with a copy of the gesture's positions.
    virtual void OnDrag(InputInfo data) = 0;
};

}  // namespace Engine
