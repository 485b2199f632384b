#pragma once

#include "engine/input/InputInfo.h"

namespace Engine {

// Receives the pointer's click notifications of the input pump.
class IClick {
public:
    virtual ~IClick() = default;
    // Called with a copy of the gesture's positions.
    virtual void OnClick(InputInfo data) = 0;
};

}  // namespace Engine
