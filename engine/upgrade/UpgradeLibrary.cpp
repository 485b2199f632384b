/*
 * Puts the upgrade's asset, stage and service types in the shared registry, so that files can name
 * them by the strings given here.
 */
#include "engine/upgrade/UpgradeLibrary.h"

#include "engine/upgrade/UpgradeData.h"
#include "engine/upgrade/UpgradeInfo.h"
#include "engine/upgrade/UpgradeObject.h"
#include "runtime/assets/TypeRegistry.h"

namespace Engine {

void RegisterUpgradeLibrary() {
    auto& registry = runtime::TypeRegistry::Get();
    registry.Register<UpgradeData>("UpgradeData");
    registry.Register<UpgradeInfo>("UpgradeInfo");
    registry.Register<UpgradeObject>("UpgradeObject");
}

}  // namespace Engine
