#pragma once

namespace upgrades {

// Registers the game's upgrade asset types (UpgradesData, CustomUpgradeInfo).
void RegisterUpgradesLibrary();

}  // namespace upgrades
