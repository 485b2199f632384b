#pragma once

#include "engine/input/InputInfo.h"

namespace Engine {

// Receives the pointer's begin-drag notifications of the input pump.
class IBeginDrag {
public:
    virtual ~IBeginDrag() = default;
    // Called with a copy of the gesture's positions.
    virtual void OnBeginDrag(InputInfo data) = 0;
};

}  // namespace Engine
