#pragma once

#include <memory>
#include <vector>

#include "engine/balance/BalanceInfo.h"
#include "engine/data/FieldKey.h"
#include "engine/di/IAsset.h"
#include "engine/upgrade/UpgradeInfo.h"
#include "runtime/assets/Asset.h"

namespace Engine {

// Data asset of a level-based upgrade: its saved level, stages and curves.
class UpgradeData : public runtime::Asset, public virtual IAsset {
public:
    // The saved level under "Level".
    Data::FieldKey<int> Level{"Level", "Undefined", 1, true};
    // Stages in ascending StartLevel (the file's "UpgradeInfo").
    std::vector<std::shared_ptr<UpgradeInfo>> upgradeInfo;
    // Curves (the file's "BalanceInfo").
    std::vector<std::shared_ptr<BalanceInfo>> balanceInfo;
    // The level ResetUpgradeData bakes in.
    int InitLevel = 0;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace Engine
