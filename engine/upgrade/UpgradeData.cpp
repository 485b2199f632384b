/*
 * Visits the upgrade asset's level, stages, curves and starting level.
 */
#include "engine/upgrade/UpgradeData.h"

#include <algorithm>

#include "runtime/assets/FieldVisitor.h"

namespace Engine {

void UpgradeData::VisitFields(runtime::FieldVisitor& v) {
    runtime::Asset::VisitFields(v);
    v.Visit("Level", Level);
    v.Visit("UpgradeInfo", upgradeInfo);
    v.Visit("BalanceInfo", balanceInfo);
    v.Visit("InitLevel", InitLevel);
    // Only reading clamps: a -3 from a file becomes 0.
    if (v.IsReading()) InitLevel = std::max(InitLevel, 0);
}

}  // namespace Engine
