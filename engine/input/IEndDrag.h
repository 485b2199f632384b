#pragma once

#include "engine/input/InputInfo.h"

namespace Engine {

// Receives the pointer's end-drag notifications of the input pump.
class IEndDrag {
public:
    virtual ~IEndDrag() = default;
    // Called with a copy of the gesture's positions.
    virtual void OnEndDrag(InputInfo data) = 0;
};

}  // namespace Engine
