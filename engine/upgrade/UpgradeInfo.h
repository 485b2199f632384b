#pragma once

#include "engine/di/IAsset.h"
#include "runtime/assets/Asset.h"

namespace Engine {

// A stage of an upgrade, in effect from StartLevel on.
class UpgradeInfo : public runtime::Asset, public virtual IAsset {
public:
    // The level from which this stage applies.
    int StartLevel = 0;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace Engine
