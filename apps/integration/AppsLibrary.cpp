/*
 * Makes the layer known to the engine by registering its types, its ad provider makers and one
 * callback that resets its shared state. It has to run before AppsIntegration starts with ads on,
 * since AdProviderFactory::Create refuses names that have no maker yet.
 */
#include "apps/integration/AppsLibrary.h"

#include "apps/ads/ADSDebugger.h"
#include "apps/ads/ADSManager.h"
#include "apps/analytics/TenjinManager.h"
#include "apps/clients/GameAnalyticsObject.h"
#include "apps/clients/GameAnalyticsSpecialEvents.h"
#include "apps/clients/ServiceClients.h"
#include "apps/events/EventsLogger.h"
#include "apps/integration/AdEventPump.h"
#include "apps/integration/AdProviderFactory.h"
#include "apps/integration/AppsIntegration.h"
#include "apps/integration/AppsSettings.h"
#include "apps/integration/IntegrationHelper.h"
#include "apps/simulator/ADSSimulator.h"
#include "apps/simulator/GUIBox.h"
#include "apps/simulator/GUIButton.h"
#include "apps/simulator/GUIText.h"
#include "apps/simulator/GUIView.h"
#include "runtime/app/ProcessState.h"
#include "runtime/assets/TypeRegistry.h"

namespace apps {

void RegisterAppsLibrary() {
    auto& registry = runtime::TypeRegistry::Get();
    registry.Register<AppsSettings>("AppsSettings");
    registry.Register<IntegrationHelper>("IntegrationHelper");
    registry.Register<GUIBox>("GUIBox");
    registry.Register<GUIButton>("GUIButton");
    registry.Register<GUIText>("GUIText");
    // This name and the next differ from their class names; the string is the registered key, so
    // renaming the class must leave it as it is.
    registry.Register<clients::GameAnalyticsObject>("GameAnalytics");
    registry.Register<clients::GameAnalyticsSpecialEvents>("GA_SpecialEvents");
    registry.Register<AdEventPump>("AdEventPump");
    RegisterAdProviders();
    // The layer lives for the process; a fresh application in the same process forgets all of it.
    runtime::ProcessState::AddReset("apps", [] {
        EventsLogger::Reset();
        ADSManager::Reset();
        AppsIntegration::Reset();
        TenjinManager::Reset();
        clients::ServiceClients::Reset();
        // A start may have switched the store off from its settings, so it is set back to on here;
        // the next Initialize overwrites it.
        clients::ServiceClients::SetStoreEnabled(true);
        ADSSimulator::ResetScaling();
        GUIView::ResetScaling();
    });
}

void RegisterAdProviders() {
    // Lookup is by exact spelling, including case. Registering again only replaces the maker, so a
    // repeated call adds no second entry.
    AdProviderFactory::Register("Simulator", [](const ADSInfo& ads) {
        return std::make_shared<ADSSimulator>("####### Simulator ######", ads.useBanner, ads.useInterstitial,
                                              ads.useRewardedVideo);
    });
    // "Debug" and "Non" build the same class and differ only in the last argument; neither reads
    // the ad settings.
    AdProviderFactory::Register("Debug", [](const ADSInfo&) {
        return std::make_shared<ADSDebugger>("####### Debuger ######", true);
    });
    // Shows nothing and writes nothing.
    AdProviderFactory::Register(
        "Non", [](const ADSInfo&) { return std::make_shared<ADSDebugger>("####### Debuger ######", false); });
}

}  // namespace apps
