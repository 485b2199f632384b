/*
 * Reads the settings and brings the ad, analytics and helper parts up in a fixed order, with the
 * outcome held in one process-wide state. The start-up hook and a start by hand both end in
 * Initialize(settings), which sets the service client switches, makes the helper object and then
 * adds what the settings turn on. Sinks go to EventsLogger; those that must also hear about pause
 * and resume are kept in a list that ApplicationPause walks.
 */
#include "apps/integration/AppsIntegration.h"

#include "apps/ads/ADSManager.h"
#include "apps/analytics/AppMetricaEvents.h"
#include "apps/analytics/FacebookApp.h"
#include "apps/analytics/GameAnalyticsEvents.h"
#include "apps/analytics/TenjinManager.h"
#include "apps/clients/DeliveryPump.h"
#include "apps/clients/GameAnalyticsObject.h"
#include "apps/clients/GameAnalyticsSpecialEvents.h"
#include "apps/clients/ServiceClients.h"
#include "apps/events/EventsDebug.h"
#include "apps/events/EventsLogger.h"
#include "apps/exceptions/NullReferenceException.h"
#include "apps/integration/AdEventPump.h"
#include "apps/integration/AdProviderFactory.h"
#include "apps/integration/AppsSettings.h"
#include "apps/integration/IntegrationHelper.h"
#include "runtime/app/Application.h"
#include "runtime/assets/Assets.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace apps {

namespace {
struct BootstrapState {
    bool _isInited = false;
    runtime::Ref<runtime::GameObject> _objectHelper;
    std::vector<std::shared_ptr<IApplicationPause>> applicationsPause;
};

BootstrapState& State() {
    static BootstrapState s_State;
    return s_State;
}

std::shared_ptr<AppsSettings> LoadSettings() {
    return runtime::Resources::Load<AppsSettings>(AppsIntegration::s_AppSettingsName);
}

}  // namespace

void AppsIntegration::InstallStartupHook() {
    runtime::Application::AddStartupHook([] {
        // A failed start must not take the first frame down with it; the log shows why.
        try {
            AutoInitialize();
        } catch (const std::exception& error) {
            runtime::Log::Exception(error.what(), "at AppsIntegration.AutoInitialize");
        }
    });
}

void AppsIntegration::AutoInitialize() {
    auto settings = LoadSettings();
    // The switch is read before any check, so a missing asset fails here without a text of its own.
    if (!settings) throw NullReferenceException("Object reference not set to an instance of an object.");
    if (settings->autoInitialize) Initialize(settings);
}

void AppsIntegration::Initialize() {
    Initialize(LoadSettings());
}

void AppsIntegration::Initialize(const std::shared_ptr<AppsSettings>& settings) {
    BootstrapState& state = State();
    // Tested before the settings, so after a completed start even a call with null settings
    // returns quietly.
    if (state._isInited) return;
    if (!settings) throw NullReferenceException("AppsSettings not found in resource folder!");
    // Both switches are set before any service object below is made, and the delivery step near
    // the end depends on them.
    clients::ServiceClients::SetStoreEnabled(settings->analyticsStore);
    clients::ServiceClients::SetDelivery(settings->analyticsDelivery);

    // Must come before the service blocks, because the ad, GameAnalytics and delivery steps attach
    // their components to this object.
    InstintiateObjectHelper();

    if (settings->integrateADS) {
        // A provider name without a maker throws ArgumentException here, which ends the start with
        // isInited still false.
        ADSManager::Initialize(AdProviderFactory::Create(settings->AdsProviderName(), settings->adsInfo),
                               true, settings->adsInfo.showInterstitialEvery);
        // The provider's reports reach the game once a frame, from the helper that outlives scenes.
        if (runtime::GameObject* helper = state._objectHelper.Get()) helper->AddComponent<AdEventPump>();
    }

    if (settings->integrateFacebook) FacebookApp::InitFacebookApp();

    if (settings->integrateTenjin) {
        auto tenjin = std::make_shared<TenjinManager>(settings->tenjinApiKey);
        EventsLogger::AddEvent(tenjin);
        // The same object sits in both lists: the hub gives it events, this list gives it pause
        // and resume. Tenjin is pushed before AppMetrica and so is told first.
        state.applicationsPause.push_back(tenjin);
    }

    if (settings->integrateGameAnalytics) {
        auto gameAnalytics = std::make_shared<GameAnalyticsEvents>();
        if (runtime::GameObject* helper = state._objectHelper.Get()) {
            helper->AddComponent<clients::GameAnalyticsSpecialEvents>();
            helper->AddComponent<clients::GameAnalyticsObject>();
        }
        EventsLogger::AddEvent(gameAnalytics);
    }

    if (settings->integrateAppMetrica) {
        auto appMetrica = std::make_shared<AppMetricaEvents>(settings->appMetricaInfo);
        EventsLogger::AddEvent(appMetrica);
        state.applicationsPause.push_back(appMetrica);
    }

    // The hub serves the newest sink first, so being registered last puts the log line ahead of
    // the other sinks' work on the same event.
    if (settings->debugMode) EventsLogger::AddEvent(std::make_shared<EventsDebug>());

    // Added last, so that the session the GameAnalytics component ends at exit is still sent.
    if (clients::ServiceClients::DeliveryEnabled())
        if (runtime::GameObject* helper = state._objectHelper.Get()) helper->AddComponent<clients::DeliveryPump>();

    runtime::Log::Detail("The apps is initialized...");
    // Reached only when no step above threw, so the flag stands for a whole start, not an
    // attempted one.
    state._isInited = true;
}

void AppsIntegration::ApplicationPause(bool pause) {
    // Walks a copy, so a listener that adds or removes entries during its call cannot invalidate
    // the loop, and each listener stays alive until the loop ends.
    auto listeners = State().applicationsPause;
    for (auto& listener : listeners)
        if (listener) listener->OnApplicationPause(pause);
}

void AppsIntegration::InstintiateObjectHelper() {
    auto helper = runtime::GameObject::Create("Integrations Helper");
    runtime::DontDestroyOnLoad(*helper);
    helper->AddComponent<IntegrationHelper>();
    State()._objectHelper = helper;
}

bool AppsIntegration::isInited() {
    return State()._isInited;
}

// Gives out the live list, so changes made through it count from the next ApplicationPause.
std::vector<std::shared_ptr<IApplicationPause>>& AppsIntegration::s_ApplicationsPause() {
    return State().applicationsPause;
}

runtime::GameObject* AppsIntegration::objectHelper() {
    return State()._objectHelper.Get();
}

void AppsIntegration::Reset() {
    // Makes isInited false again, so the next Initialize runs in full. Sinks already handed to
    // EventsLogger stay there until its own Reset.
    State() = BootstrapState{};
}

}  // namespace apps
