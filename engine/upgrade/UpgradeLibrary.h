#pragma once

namespace Engine {

// Registers the upgrade types that files may name (UpgradeData, UpgradeInfo, UpgradeObject).
void RegisterUpgradeLibrary();

}  // namespace Engine
