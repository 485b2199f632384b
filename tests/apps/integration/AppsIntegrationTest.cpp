/*
 * These tests bring up the whole apps layer through AppsIntegration and check what a start leaves
 * behind: the event sinks, the pause handlers, the helper object with its components, the ad
 * provider and the first calls in the service queues. Settings are either built in code and passed
 * to Initialize, or loaded from the resource folder by the start-up hook when a scene loads. Most
 * tests then read recorded log lines and queued calls, while the last reads the stored analytics
 * files. The layer's state is static and a repeated Initialize does nothing, so a test that wants
 * a second start must reset the layer first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/ads/ADSDebugger.h"
#include "apps/ads/ADSManager.h"
#include "apps/analytics/AppMetricaEvents.h"
#include "apps/analytics/TenjinManager.h"
#include "apps/clients/AnalyticsDump.h"
#include "apps/clients/GameAnalyticsObject.h"
#include "apps/clients/GameAnalyticsSpecialEvents.h"
#include "apps/exceptions/ArgumentException.h"
#include "apps/exceptions/NullReferenceException.h"
#include "apps/integration/AdEventPump.h"
#include "apps/integration/AdProviderFactory.h"
#include "apps/integration/AppsIntegration.h"
#include "apps/integration/AppsLibrary.h"
#include "apps/integration/AppsSettings.h"
#include "apps/integration/IntegrationHelper.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "tests/apps/AppsFixture.h"

namespace apps_test {
namespace {

using apps::AppsIntegration;
using apps::AppsSettings;

// Returns a new settings object on each call, so a test may change fields to get its variant
// before passing it to Initialize, without affecting another start.
std::shared_ptr<AppsSettings> AllOn() {
    auto settings = std::make_shared<AppsSettings>();
    settings->integrateADS = true;
    settings->showADSType = apps::ShowADSType::Debug;
    return settings;
}

class AppsIntegrationTest : public AppsFixture {
protected:
    AppsIntegrationTest() { apps::RegisterAppsLibrary(); }

    // Points the assets folder at an empty one for the rest of the test.
    void WithoutResources() {
        // The old root is saved before it is replaced, because the destructor restores from this
        // field. A second call in the same test would save the empty folder instead.
        m_SavedRoot = runtime::FileSystem::AssetsRoot();
        runtime::FileSystem::SetAssetsRoot(empty.Path().string());
        // Assets loaded from the old root are dropped too, otherwise settings that were already
        // loaded could still be found.
        runtime::Assets::Clear();
    }
    ~AppsIntegrationTest() override {
        // An empty saved root means the test never called WithoutResources. The body of a
        // destructor runs before members are destroyed, so the root points back to the real folder
        // while the temporary one still exists.
        if (!m_SavedRoot.empty()) runtime::FileSystem::SetAssetsRoot(m_SavedRoot);
    }

    testing_support::TempDir empty;

private:
    std::string m_SavedRoot;
};

// Tenjin's pause comes first.
TEST_F(AppsIntegrationTest, StartRegistersFourSinksInOrder) {
    AppsIntegration::Initialize(AllOn());
    EXPECT_TRUE(AppsIntegration::isInited());
    EXPECT_EQ(apps::EventsLogger::totalLoggers(), 4);
    auto& pause = AppsIntegration::s_ApplicationsPause();
    // The size is asserted rather than expected, since the next lines index both entries. Each
    // dynamic_cast gives null for another type, so together they check type and order.
    ASSERT_EQ(pause.size(), 2u);
    EXPECT_NE(dynamic_cast<apps::TenjinManager*>(pause[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<apps::AppMetricaEvents*>(pause[1].get()), nullptr);
    EXPECT_EQ(infoLines.back(), "The apps is initialized...");

    // The helper carries the bootstrap's component, the ads' report pump, then the GameAnalytics
    // client's two, in order.
    runtime::GameObject* helper = AppsIntegration::objectHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetName(), "Integrations Helper");
    const auto& components = helper->GetAllComponents();
    ASSERT_EQ(components.size(), 4u);
    EXPECT_NE(dynamic_cast<apps::IntegrationHelper*>(components[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<apps::AdEventPump*>(components[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<apps::clients::GameAnalyticsSpecialEvents*>(components[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<apps::clients::GameAnalyticsObject*>(components[3].get()), nullptr);
    // Loading another scene and running a frame must leave the helper alive: the same pointer is
    // expected afterwards.
    engine.Load({}, "Next");
    engine.Frames(1);
    EXPECT_EQ(AppsIntegration::objectHelper(), helper);

    // The logging sink hears an event first, Tenjin last (and ignores it).
    infoLines.clear();
    // Start-up calls are dropped here, so the counts below belong to the one progress event: one
    // call for GameAnalytics, two for AppMetrica and none for Tenjin.
    ClearCalls();
    apps::EventsLogger::ProgressCompletedEvent(
        std::make_shared<apps::ProgressCompletedInfo>(2, "L", 0, "", 0, false, "", "", "0", 0, 0));
    EXPECT_EQ(infoLines.front(), "Progress-Event, ProgressionStatus: Completed, progression: 2");
    EXPECT_EQ(Queued("GameAnalytics").size(), 1u);
    EXPECT_EQ(Queued("AppMetrica").size(), 2u);
    EXPECT_TRUE(Queued("Tenjin").empty());
}

TEST_F(AppsIntegrationTest, EveryServiceQueuesStartUpCalls) {
    AppsIntegration::Initialize(AllOn());
    EXPECT_EQ(Queued("Facebook").front(), "init {}");
    EXPECT_EQ(Queued("Facebook").size(), 4u);
    // The queued call records only that a key was set, not its value.
    EXPECT_EQ(Queued("Tenjin").back(), R"(connect {"api_key_set":true})");
    EXPECT_EQ(Queued("GameAnalytics"), (std::vector<std::string>{"initialize {}"}));
    EXPECT_EQ(Queued("AppMetrica").back(), "resume_session {}");
}

// The application pause reaches AppMetrica through the helper.
TEST_F(AppsIntegrationTest, PauseOrderTenjinThenAppMetrica) {
    AppsIntegration::Initialize(AllOn());
    // The frame runs before the calls are cleared, so anything queued during it is left out of the
    // exact lists below.
    engine.Frames(1);
    ClearCalls();
    runtime::Application::NotifyPause(true);
    EXPECT_EQ(Queued("AppMetrica"), (std::vector<std::string>{"pause_session {}"}));
    EXPECT_TRUE(Queued("Tenjin").empty());
    runtime::Application::NotifyPause(false);
    EXPECT_EQ(Queued("AppMetrica"), (std::vector<std::string>{"pause_session {}", "resume_session {}"}));
    EXPECT_EQ(Queued("Tenjin").back(), R"(connect {"api_key_set":true})");
    // Resume reconnects Tenjin before AppMetrica resumes: the wall-clock stamps keep that order.
    EXPECT_LE(queues["Tenjin"]->Events().back().time, queues["AppMetrica"]->Events().back().time);
}

TEST_F(AppsIntegrationTest, SecondInitializeIsANoOp) {
    AppsIntegration::Initialize(AllOn());
    auto* helper = AppsIntegration::objectHelper();
    infoLines.clear();
    ClearCalls();
    // A different settings object is passed this time, so the call is ignored because the layer is
    // already started, not because the settings are the same.
    AppsIntegration::Initialize(AllOn());
    AppsIntegration::Initialize();
    EXPECT_TRUE(infoLines.empty());
    EXPECT_EQ(apps::EventsLogger::totalLoggers(), 4);
    EXPECT_EQ(AppsIntegration::objectHelper(), helper);
    for (const char* service : {"GameAnalytics", "AppMetrica", "Tenjin", "Facebook"})
        EXPECT_TRUE(Queued(service).empty());
}

TEST_F(AppsIntegrationTest, MissingSettings) {
    WithoutResources();
    try {
        AppsIntegration::Initialize();
        FAIL() << "expected NullReferenceException";
    } catch (const apps::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "AppsSettings not found in resource folder!");
    }
    try {
        AppsIntegration::AutoInitialize();
        FAIL() << "expected NullReferenceException";
    } catch (const apps::NullReferenceException& error) {
        // AutoInitialize fails with the same exception type but its own message, so only a
        // difference from the text above is checked.
        EXPECT_STRNE(error.what(), "AppsSettings not found in resource folder!");
    }
    EXPECT_FALSE(AppsIntegration::isInited());

    // As the start-up hook, the failure is logged and the frame goes on.
    std::vector<std::string> exceptions;
    int token =
        runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Exception) exceptions.push_back(text);
        });
    // Hooks are reset before this one is installed, because exactly one exception is expected from
    // the load.
    runtime::Application::ResetStartupHooks();
    AppsIntegration::InstallStartupHook();
    engine.Load({}, "First");
    runtime::Log::Unsubscribe(token);
    EXPECT_EQ(exceptions.size(), 1u);
    EXPECT_FALSE(AppsIntegration::isInited());
}

TEST_F(AppsIntegrationTest, ProviderChoice) {
    struct Case {
        bool integrateADS;
        int type;
        bool inited;
        bool keyLogged;
        bool shown;
        std::vector<std::string> showLines;
    };
    // With integrateADS off, the type has no effect and nothing is shown. Type 1 logs its key and
    // a line for the interstitial. Type 2 also starts and reports the interstitial as shown, but
    // logs neither line.
    const std::vector<Case> cases{
        {false, 1, false, false, false, {}},
        {true, 1, true, true, true, {"Show Interstitial ad."}},
        {true, 2, true, false, true, {}},
    };
    const std::string keyLine = "The ADS is intialized with key: ####### Debuger ######";
    for (const auto& c : cases) {
        // Without this reset the second and third cases would find the layer already started, and
        // Initialize would ignore their settings.
        ResetLayer();
        auto settings = AllOn();
        settings->integrateADS = c.integrateADS;
        settings->showADSType = static_cast<apps::ShowADSType>(c.type);
        infoLines.clear();
        AppsIntegration::Initialize(settings);
        EXPECT_EQ(apps::ADSManager::isInited(), c.inited) << c.type;
        EXPECT_EQ(std::find(infoLines.begin(), infoLines.end(), keyLine) != infoLines.end(), c.keyLogged)
            << c.type;
        EXPECT_FALSE(apps::ADSManager::DisplayBanner());
        // Cleared again after the start, so the comparison below sees only lines logged by
        // ShowInterstitial.
        infoLines.clear();
        EXPECT_EQ(apps::ADSManager::ShowInterstitial("MakeStart"), c.shown) << c.type;
        EXPECT_EQ(infoLines, c.showLines) << c.type;
    }
}

TEST_F(AppsIntegrationTest, SimulatorShowsBannerOnRequest) {
    auto settings = AllOn();
    settings->showADSType = apps::ShowADSType::Simulator;
    AppsIntegration::Initialize(settings);
    EXPECT_TRUE(apps::ADSManager::DisplayBanner());
    // The banner is a real object in the scene, found by name, so the true result is backed by
    // something on screen.
    EXPECT_NE(engine.Get().FindGameObject("Banner"), nullptr);
}

// The settings' provider name wins over the type; a registered provider's reports reach the
// game at the next frame, through the helper's pump.
TEST_F(AppsIntegrationTest, ProviderChosenByRegisteredName) {
    std::vector<std::string> heard;
    apps::ADSManager::SubscribeAdEvents([&](const apps::AdProviderEvent& event) {
        heard.push_back(std::string(apps::NameOf(event.format)) + " " + apps::NameOf(event.kind));
    });
    // Starts as true, so finding it false later proves that the factory ran and received the
    // interstitial switch from the settings.
    bool interstitialsInUse = true;
    apps::AdProviderFactory::Register("Partner", [&](const apps::ADSInfo& info) {
        interstitialsInUse = info.useInterstitial;
        return std::make_shared<apps::ADSSimulator>("partner", info.useBanner, info.useInterstitial,
                                                    info.useRewardedVideo);
    });
    auto settings = AllOn();
    // AllOn still sets the Debug type, so the partner key in the log shows that the name took
    // precedence.
    settings->adsProvider = "Partner";
    settings->adsInfo.useInterstitial = false;
    settings->adsInfo.useRewardedVideo = true;
    AppsIntegration::Initialize(settings);
    EXPECT_FALSE(interstitialsInUse);
    EXPECT_TRUE(std::find(infoLines.begin(), infoLines.end(), "The ADS is intialized with key: partner") !=
                infoLines.end());
    EXPECT_FALSE(apps::ADSManager::ShowInterstitial("MakeStart"));
    EXPECT_TRUE(apps::ADSManager::ShowRewardedVideo("shop", {}));
    EXPECT_TRUE(heard.empty());
    engine.Frames(1);
    // The refused interstitial leaves no report, so the rewarded video is the only entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"RewardedVideo Shown"}));
}

TEST_F(AppsIntegrationTest, UnknownProviderStopsAtAdsStep) {
    auto settings = AllOn();
    // The value 5 has no registered provider, and the error quotes the number itself as the
    // missing name.
    settings->showADSType = static_cast<apps::ShowADSType>(5);
    try {
        AppsIntegration::Initialize(settings);
        ADD_FAILURE() << "no error";
    } catch (const apps::ArgumentException& error) {
        // Other tests may have registered providers of their own.
        const std::string text = error.what();
        // Calling rfind with position 0 tests only for a prefix. Names added by other tests, such
        // as "Partner", may follow it, so Simulator is searched for separately.
        EXPECT_EQ(text.rfind("No ad provider is registered as \"5\" (known: Debug, Non, ", 0), 0u) << text;
        EXPECT_NE(text.find("Simulator"), std::string::npos) << text;
    }
    // The ads step fails before any sink is registered or any Facebook call is queued, and the
    // layer does not count as started.
    EXPECT_FALSE(AppsIntegration::isInited());
    EXPECT_EQ(apps::EventsLogger::totalLoggers(), 0);
    EXPECT_TRUE(Queued("Facebook").empty());
    // The helper of step 3 was already made.
    EXPECT_NE(AppsIntegration::objectHelper(), nullptr);
}

// Default settings leave ads off, and the ad calls then return false instead of throwing. The four
// analytics sinks are registered all the same.
TEST_F(AppsIntegrationTest, DefaultsInstallNoProvider) {
    AppsIntegration::Initialize(std::make_shared<AppsSettings>());
    EXPECT_FALSE(apps::ADSManager::isInited());
    EXPECT_FALSE(apps::ADSManager::DisplayBanner());
    EXPECT_FALSE(apps::ADSManager::AllowShowRewardedVideo());
    EXPECT_EQ(apps::EventsLogger::totalLoggers(), 4);
}

// They start from the hook; no key reaches the store or the log.
TEST_F(AppsIntegrationTest, ShippedSettingsKeepKeysSecret) {
    // An empty factory replaces the fixture's queues, so the calls end up in files under the
    // engine's data folder, which the end of this test reads back.
    apps::clients::ServiceClients::SetQueueFactory({});
    auto shipped = runtime::Resources::Load<AppsSettings>("AppsSettings");
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(shipped->autoInitialize);
    EXPECT_TRUE(shipped->integrateADS);
    EXPECT_EQ(shipped->showADSType, apps::ShowADSType::Simulator);
    EXPECT_FLOAT_EQ(shipped->adsInfo.showInterstitialEvery, 30.f);
    EXPECT_EQ(shipped->appMetricaInfo.SessionTimeoutSec, 50u);
    // Only the length and character set are checked, which keeps the key itself out of the test.
    ASSERT_EQ(shipped->tenjinApiKey.size(), 32u);
    for (char ch : shipped->tenjinApiKey) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'));
    EXPECT_EQ(AppsSettings::globalDirectoryPath, std::string("Assets/_SDK/Resources/"));

    std::vector<std::string> allLines;
    // Text and stack are joined, so a key in either one would be found.
    int token = runtime::Log::Subscribe([&](const std::string& text, const std::string& stack,
                                            runtime::LogKind) { allLines.push_back(text + stack); });
    runtime::Application::ResetStartupHooks();
    AppsIntegration::InstallStartupHook();
    engine.Load({}, "First");
    // As StartupWriteTest shows, a queue made during start-up holds its calls until the first
    // frame of the scene is out, so a second frame is run to let them be written.
    engine.Frames(2);
    apps::EventsLogger::CustomEvent("shop:open");
    // This logged exception is the source of the report_error call looked for in the dump.
    runtime::Log::Exception("boom");
    runtime::Log::Unsubscribe(token);
    ASSERT_TRUE(AppsIntegration::isInited());
    EXPECT_NE(std::find(allLines.begin(), allLines.end(), "The apps is initialized..."), allLines.end());
    apps::clients::ServiceClients::Reset();

    std::ostringstream dump;
    std::string dumpError;
    EXPECT_GT(apps::clients::RunAnalyticsDump(dump, dumpError), 8) << dumpError;
    // The closing quote is part of each search text, so "init" cannot be satisfied by an
    // "initialize" call.
    for (const char* call : {"\"call\":\"initialize\"", "\"call\":\"activate\"", "\"call\":\"connect\"",
                             "\"call\":\"init\"", "\"call\":\"report_error\""})
        EXPECT_NE(dump.str().find(call), std::string::npos) << call;

    // Neither key is ever written, in any file of the store or any log line.
    for (const std::string& key : {shipped->tenjinApiKey, shipped->appMetricaInfo.ApiKey}) {
        // Files are searched as raw bytes, which also covers content that the dump would not
        // print. Both keys must be non-empty, since find returns 0 for an empty text and the check
        // would fail.
        for (const auto& entry : std::filesystem::directory_iterator(engine.DataDir() / "analytics")) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes.find(key), std::string::npos) << entry.path();
        }
        for (const auto& line : allLines) EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(dump.str().find(key), std::string::npos);
    }
}

}  // namespace
}  // namespace apps_test
