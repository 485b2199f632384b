#pragma once

#include <memory>
#include <string>

#include "engine/di/IAsset.h"

namespace Engine {

// A balance curve: maps an upgrade level to a value.
class IBalanceInfo : public virtual IAsset {
public:
    // The curve's name.
    virtual const std::string& Name() const = 0;
    // The value at a level.
    virtual float GetValue(int level) = 0;
};

}  // namespace Engine
