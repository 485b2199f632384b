/*
 * Enters the two upgrade asset classes in the type registry, each under a string equal to its
 * class name.
 */
#include "game/upgrades/UpgradesLibrary.h"

#include "game/upgrades/CustomUpgradeInfo.h"
#include "game/upgrades/UpgradesData.h"
#include "runtime/assets/TypeRegistry.h"

namespace upgrades {

void RegisterUpgradesLibrary() {
    auto& registry = runtime::TypeRegistry::Get();
    registry.Register<UpgradesData>("UpgradesData");
    registry.Register<CustomUpgradeInfo>("CustomUpgradeInfo");
}

}  // namespace upgrades
