#pragma once

#include "engine/di/IAsset.h"

namespace Engine {

// A validation hook.
class IValidate : public virtual IAsset {
public:
    virtual ~IValidate() = default;
    // Checks the object's settings.
    virtual void Validate() = 0;
};

}  // namespace Engine
