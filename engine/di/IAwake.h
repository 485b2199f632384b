#pragma once

#include "engine/di/IAsset.h"

namespace Engine {

// An object woken once by the composition root after every injection of its scene.
class IAwake : public virtual IAsset {
public:
    virtual ~IAwake() = default;
    // Called once after every dependency of the scene has registered.
    virtual void Wake() = 0;
};

}  // namespace Engine
