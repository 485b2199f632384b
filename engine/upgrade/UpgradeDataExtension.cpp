/*
 * Replaces an upgrade asset's level field with a new one under the same key; the two methods
 * differ only in the default.
 */
#include "engine/upgrade/UpgradeDataExtension.h"

#include "engine/upgrade/UpgradeData.h"

namespace Engine {

void UpgradeDataExtension::ResetUpgradeData(UpgradeData& upgradeData, const std::string& fileName) {
    upgradeData.Level = Data::FieldKey<int>("Level", fileName, upgradeData.InitLevel, true);
}

void UpgradeDataExtension::UnlockUpgradeData(UpgradeData& upgradeData, const std::string& fileName) {
    upgradeData.Level = Data::FieldKey<int>("Level", fileName, 999999999, true);
}

}  // namespace Engine
