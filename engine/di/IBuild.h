#pragma once

#include "engine/di/IAsset.h"

namespace Engine {

// A build-time hook.
class IBuild : public virtual IAsset {
public:
    virtual ~IBuild() = default;
    // Runs at build time.
    virtual void OnBuild() = 0;
};

}  // namespace Engine
