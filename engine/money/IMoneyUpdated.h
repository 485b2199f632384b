#pragma once

#include "engine/money/ParametersUpdate.h"

namespace Engine {

// Listener of balance changes.
class IMoneyUpdated {
public:
    virtual ~IMoneyUpdated() = default;
    // The balance has changed (already saved).
    virtual void OnMoneyUpdated(ParametersUpdate parameters) = 0;
};

}  // namespace Engine
