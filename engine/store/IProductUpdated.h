#pragma once

#include "engine/store/StoreUpdateInfo.h"

namespace Engine {

// Listener of store changes.
class IProductUpdated {
public:
    virtual ~IProductUpdated() = default;
    // A product was deselected or selected.
    virtual void OnProductUpdated(StoreUpdateInfo info) = 0;
};

}  // namespace Engine
