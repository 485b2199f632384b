/*
 * Fills the shared type registry with the names under which the settings asset and the components
 * are known. Most names equal the class name, so a renamed class needs its text kept in step with
 * the data that uses it.
 */
#include "apps/integration/AppsLibrary.h"

#include "apps/clients/GameAnalyticsObject.h"
#include "apps/clients/GameAnalyticsSpecialEvents.h"
#include "apps/integration/AppsSettings.h"
#include "apps/integration/IntegrationHelper.h"
#include "apps/simulator/GUIBox.h"
#include "apps/simulator/GUIButton.h"
#include "apps/simulator/GUIText.h"
#include "runtime/assets/TypeRegistry.h"

namespace apps {

void RegisterAppsLibrary() {
    auto& registry = runtime::TypeRegistry::Get();
    registry.Register<AppsSettings>("AppsSettings");
    registry.Register<IntegrationHelper>("IntegrationHelper");
    registry.Register<GUIBox>("GUIBox");
    registry.Register<GUIButton>("GUIButton");
    registry.Register<GUIText>("GUIText");
    // These two are registered under names that differ from their class names.
    registry.Register<clients::GameAnalyticsObject>("GameAnalytics");
    registry.Register<clients::GameAnalyticsSpecialEvents>("GA_SpecialEvents");
}

}  // namespace apps
