#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "apps/clients/AppMetricaClient.h"
#include "apps/clients/GameAnalyticsClient.h"
#include "apps/clients/ServiceClients.h"
#include "game/GameManager.h"
#include "game/store/MarketViewPanel.h"
#include "game/ui/MainCanvasManager.h"
#include "game/ui/Panel.h"
#include "game/ui/SettingsView.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/NullAudioDevice.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/time/Time.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

using runtime::Application;

// The game with SDL's event pump in front of it, so that a test sends what Android sends.
class LifeCycle : public ::testing::Test {
protected:
    void TearDown() override {
        session.reset();
        data.reset();
        Application::ClearQuit();
        if (Application::IsPaused()) Application::NotifyPause(false);
    }
    // Starts a session with an offscreen window's event pump; false when there is no video here.
    bool Start(int level, const std::string& script) {
        data = std::make_unique<testing_support::TempDir>();
        session = std::make_unique<LevelSession>(data->Path(), level);
        runtime::PlatformOptions options;
        options.offscreen = true;
        options.width = 1080;
        options.height = 1920;
        std::string error;
        auto platform = runtime::Platform::Create(options, error);
        if (!platform) return false;
        session->Get().AddSubsystem(platform);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (!script.empty()) session->UseScript(script, "script");
        session->Begin();
        return true;
    }
    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    // Android's order: the window is minimised, then the app will and did enter the background.
    static void Background() {
        Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
        Push(SDL_APP_WILLENTERBACKGROUND);
        Push(SDL_APP_DIDENTERBACKGROUND);
    }
    static void Foreground() {
        Push(SDL_APP_WILLENTERFOREGROUND);
        Push(SDL_APP_DIDENTERFOREGROUND);
        Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    }
    // A press and release of Android's back key, as SDL reports it with the back key trapped.
    void Back() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
            e.key.keysym.sym = SDLK_AC_BACK;
            SDL_PushEvent(&e);
        }
        session->Frames(1);
    }
    static std::vector<std::string> Calls(apps::clients::ServiceClient& client) {
        std::vector<std::string> calls;
        for (const auto& event : client.Queue().Peek(10000)) calls.push_back(event.call);
        return calls;
    }
    template <class T>
    T* Find() {
        return session->Get().FindObjectOfType<T>();
    }
    int Count(const std::string& text) const {
        return static_cast<int>(
            std::count_if(session->Lines().begin(), session->Lines().end(),
                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    std::unique_ptr<testing_support::TempDir> data;
    std::unique_ptr<LevelSession> session;
};

TEST_F(LifeCycle, BackgroundMidLevelFreezesThenPlaysOn) {
    if (!Start(0, SourceText("tests/levels/level_0.win"))) GTEST_SKIP() << "no offscreen video here";
    session->RunUntil(0.8);  // started; the rope taps come at 1.0 and 1.2
    ASSERT_TRUE(session->Logged("ProgressionStatus: Started"));
    const double gameTime = runtime::Time::GetTimeAsDouble();
    const double realTime = runtime::Time::UnscaledTimeAsDouble();
    auto& metrica = apps::clients::ServiceClients::AppMetrica();
    auto& gameAnalytics = apps::clients::ServiceClients::GameAnalytics();

    Background();
    session->Frames(5);
    EXPECT_TRUE(session->Get().IsPaused());
    EXPECT_EQ(runtime::Time::GetTimeAsDouble(), gameTime);
    EXPECT_EQ(runtime::Time::UnscaledTimeAsDouble(), realTime);
    runtime::AudioSystem* audio = runtime::AudioSystem::Get();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->IsPaused());
    EXPECT_TRUE(dynamic_cast<runtime::NullAudioDevice&>(audio->Device()).Paused());
    // The three events pause once: one session pause, one session end.
    auto metricaCalls = Calls(metrica);
    EXPECT_EQ(std::count(metricaCalls.begin(), metricaCalls.end(), "pause_session"), 1);
    EXPECT_EQ(metricaCalls.back(), "pause_session");
    EXPECT_EQ(Calls(gameAnalytics).back(), "session_end");
    // The analytics stores' write-ahead logs were written into their files and emptied.
    int stores = 0;
    for (const char* service : {"AppMetrica", "GameAnalytics", "Tenjin", "Facebook"}) {
        std::filesystem::path wal = apps::clients::ServiceClients::StorePath(service) + "-wal";
        if (!std::filesystem::exists(wal)) continue;
        ++stores;
        EXPECT_EQ(std::filesystem::file_size(wal), 0u) << wal;
    }
    EXPECT_GT(stores, 0);

    Foreground();
    session->Frames(1);
    EXPECT_FALSE(session->Get().IsPaused());
    EXPECT_FALSE(audio->IsPaused());
    EXPECT_EQ(Calls(metrica).back(), "resume_session");
    EXPECT_EQ(Calls(gameAnalytics).back(), "session_start");
    // The first frame back is one frame long, not the time spent away.
    EXPECT_NEAR(runtime::Time::GetTimeAsDouble() - gameTime, 1.0 / 60.0, 1e-9);
    session->RunUntilLevelEnds(20.0);
    EXPECT_TRUE(session->Logged("ProgressionStatus: Completed"));
    EXPECT_EQ(session->ScriptError(), "");
    EXPECT_EQ(session->Errors(), std::vector<std::string>{});
}

using BackKey = LifeCycle;

TEST_F(BackKey, ClosesPanelsAndIsIgnoredInPlay) {
    if (!Start(0, "")) GTEST_SKIP() << "no offscreen video here";
    auto* settings = Find<Main::UI::SettingsView>();
    auto* store = Find<Main::Store::MarketViewPanel>();
    ASSERT_TRUE(settings && store);

    settings->Show();
    Back();
    EXPECT_FALSE(settings->isShowed());
    store->Show();
    Back();
    EXPECT_FALSE(store->isVisible());
    EXPECT_FALSE(Application::QuitRequested());

    Find<Main::UI::MainCanvasManager>()->StartGame();
    session->Frames(2);
    Back();
    EXPECT_TRUE(GameManager::isPlaying());
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Count("is loaded"), 1);

    session->RunUntilLevelEnds(20.0);  // nothing moved: the runner dies
    ASSERT_TRUE(session->Logged("ProgressionStatus: Failed"));
    Back();  // before the lose panel shows, the key does nothing
    EXPECT_EQ(Count("is loaded"), 1);
}

// On a result panel the key does what the panel's button does: the scene loads again, at the
// menu of the next level after a win and of the same level after a loss. From that menu, the key
// leaves the game.
TEST_F(BackKey, ResultPanelGoesOnThenMenuLeaves) {
    struct Case {
        std::string script;
        const char* nextLevel;
    };
    const Case cases[] = {{SourceText("tests/levels/level_0.win"), "Level 'Level1' is loaded"},
                          {"0.5 tap-ui StartButton\n", "Level 'Level0' is loaded"}};
    for (const Case& c : cases) {
        if (!Start(-1, c.script)) GTEST_SKIP() << "no offscreen video here";
        session->RunUntilLevelEnds(20.0);
        session->Frames(150);  // the result panel shows two seconds after the end
        auto* screens = Find<Main::UI::MainCanvasManager>();
        ASSERT_TRUE(screens->_winPanel->isVisible() || screens->_losePanel->isVisible()) << c.nextLevel;
        const int loadsBefore = Count(c.nextLevel);
        Back();
        session->Frames(5);
        EXPECT_EQ(Count(c.nextLevel), loadsBefore + 1) << c.nextLevel;
        EXPECT_TRUE(Find<Main::UI::MainCanvasManager>()->_menuPanel->isVisible());
        EXPECT_FALSE(Application::SystemBackRequested());
        Back();
        EXPECT_TRUE(Application::SystemBackRequested()) << c.nextLevel;
        EXPECT_TRUE(Application::QuitRequested());
        TearDown();
    }
}

}  // namespace
}  // namespace levels_test
