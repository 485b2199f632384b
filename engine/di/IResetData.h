#pragma once

#include "engine/di/IAsset.h"

namespace Engine {

// An object whose saved data can be put back to its initial values.
class IResetData : public virtual IAsset {
public:
    virtual ~IResetData() = default;
    // Puts the saved data back to its initial values.
    virtual void ResetData(int idData) = 0;
};

}  // namespace Engine
