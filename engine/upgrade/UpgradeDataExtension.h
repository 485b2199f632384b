#pragma once

#include <string>

namespace Engine {

class UpgradeData;

// Preparation of upgrade assets: gives them a fresh saved level with a first-launch default.
class UpgradeDataExtension {
public:
    // Level <- ("Level", fileName, InitLevel, auto-save on).
    static void ResetUpgradeData(UpgradeData& upgradeData, const std::string& fileName);
    // The same with a default of 999999999.
    static void UnlockUpgradeData(UpgradeData& upgradeData, const std::string& fileName);
};

}  // namespace Engine
