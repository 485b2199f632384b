/*
 * Drives a GameManager through start, fail and complete, and checks both what it reports to the
 * analytics hub and what it tells the level listeners. The commands are fetched from the container
 * by interface, as other game code gets them, while a recording sink and a listener component
 * catch the two outputs. Level data sits on settings that the tests can write directly. The
 * manager's state flags, the container, the logger and the input switch are static, so the order
 * of setup and the cleanup between managers matter.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "apps/events/EventsLogger.h"
#include "apps/events/IEvent.h"
#include "engine/core/GameStatue.h"
#include "engine/core/ILevelCompleted.h"
#include "engine/core/ILevelFailed.h"
#include "engine/core/ILevelStarted.h"
#include "engine/input/ControllerInputs.h"
#include "game/GameManager.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/GameFixture.h"

using Engine::DI::DIContainer;

namespace {

// Keeps the progress records the hub hands it.
class RecordingSink : public apps::IEvent {
public:
    void CustomEvent(const apps::Text&) override {}
    void CustomEvent(const apps::Text&, const std::shared_ptr<apps::EventDictionary>&) override {}
    void SessionEvent(const apps::Text&, apps::SessionStatue) override {}
    // The sink keeps the shared records themselves, so a test can read them after the command has
    // returned.
    void ProgressStartedEvent(const std::shared_ptr<apps::ProgressStartInfo>& info) override { starts.push_back(info); }
    void ProgressFailedEvent(const std::shared_ptr<apps::ProgressFailedInfo>& info) override { fails.push_back(info); }
    void ProgressCompletedEvent(const std::shared_ptr<apps::ProgressCompletedInfo>& info) override {
        completes.push_back(info);
    }
    void ErrorEvent(apps::ErrorSeverity, const apps::Text&) override {}
    void IAPEvent(apps::InAppInfo) override {}
    void AdEvent(apps::EventADSName, apps::AdType, const apps::Text&, apps::EventADSResult) override {}

    std::vector<std::shared_ptr<apps::ProgressStartInfo>> starts;
    std::vector<std::shared_ptr<apps::ProgressFailedInfo>> fails;
    std::vector<std::shared_ptr<apps::ProgressCompletedInfo>> completes;
};

// Counts the level notifications and notes the progression seen on completion.
class LevelListener : public runtime::Component,
                      public Engine::ILevelStarted,
                      public Engine::ILevelFailed,
                      public Engine::ILevelCompleted {
public:
    void LevelStarted() override { ++started; }
    void LevelFailed() override { ++failed; }
    // Reads the progression at the moment of the notification, not afterwards, which lets a test
    // prove that the data had already advanced when listeners were called.
    void LevelCompleted() override {
        ++completed;
        auto data = DIContainer::AsSingle<Main::Level::ILevelsData>();
        idSeen = data->idLevel();
        playerSeen = data->playerLevel();
    }
    // The -1 values mean that no completion has been seen, since 0 is a real level id.
    int started = 0, failed = 0, completed = 0, idSeen = -1, playerSeen = -1;
};

// Builds a full game around one manager. The sink, the level group and the woken data are in place
// before the manager is injected, and the listener is subscribed last, so it counts only what a
// test does itself.
class GameManagerTest : public game_test::GameTest {
protected:
    GameManagerTest() {
        // The logger outlives a single test, so sinks are cleared before this one is added and
        // again in the destructor.
        apps::EventsLogger::Reset();
        apps::EventsLogger::AddEvent(sink);
        UseGroup(5);
        settings = game_test::Settings();
        data = game_test::WokenData(settings);
        auto object = runtime::GameObject::Create("Game");
        manager = object->AddComponent<GameManager>();
        listener = object->AddComponent<LevelListener>();
        // Loading puts the object into the running engine, so Frames can advance the level time;
        // injection then registers the manager in the container.
        engine.Load({object});
        manager->Inject();
        Engine::GameStatue<Engine::ILevelStarted>::Subscribe(listener);
        Engine::GameStatue<Engine::ILevelFailed>::Subscribe(listener);
        Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(listener);
    }
    ~GameManagerTest() override { apps::EventsLogger::Reset(); }

    // The command objects as the play button, the runner and the finish line take them.
    static Engine::IMakeStarted& Start() { return *DIContainer::AsSingle<Engine::IMakeStarted>(); }
    static Engine::IMakeFailed& Fail() { return *DIContainer::AsSingle<Engine::IMakeFailed>(); }
    static Engine::IMakeCompleted& Complete() { return *DIContainer::AsSingle<Engine::IMakeCompleted>(); }

    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<Main::Level::LevelsSettings> settings;
    std::shared_ptr<Main::Level::LevelsData> data;
    std::shared_ptr<GameManager> manager;
    std::shared_ptr<LevelListener> listener;
};

// One object answers to all the command interfaces and to its own type, and being injected does
// not count as starting a level.
TEST_F(GameManagerTest, InjectRegistersCommandsAndManager) {
    EXPECT_EQ(DIContainer::AsSingle<Engine::IMakeStarted>().get(), manager.get());
    EXPECT_EQ(DIContainer::AsSingle<Engine::IMakeFailed>().get(), manager.get());
    EXPECT_EQ(DIContainer::AsSingle<Engine::IMakeCompleted>().get(), manager.get());
    EXPECT_EQ(DIContainer::AsSingle<GameManager>().get(), manager.get());
    EXPECT_FALSE(GameManager::isStarted());
    EXPECT_FALSE(GameManager::isPlaying());
}

TEST_F(GameManagerTest, FreshStartThenFailReportsBoth) {
    int callbacks = 0;
    manager->OnStart.Add([&] { ++callbacks; });
    Start().MakeStarted();
    EXPECT_TRUE(GameManager::isPlaying());
    EXPECT_TRUE(Engine::ControllerInputs::s_EnableInputs);
    EXPECT_EQ(callbacks, 1);
    // Thirty frames make half a second of play, a sixtieth of a second each, which is the time
    // expected in the failure record.
    engine.Frames(30);
    Fail().MakeFailed(0, "Death");

    ASSERT_EQ(sink->starts.size(), 1u);
    const auto& start = *sink->starts[0];
    EXPECT_EQ(start.playerLevel, 1);
    // The level name counts from zero while the player level counts from one, so a fresh game
    // reports level_0 and player level 1.
    EXPECT_EQ(start.levelName, "level_0");
    EXPECT_EQ(start.levelCount, 1);
    EXPECT_EQ(start.difficulty, "easy");
    EXPECT_EQ(start.levelLoop, 0);
    EXPECT_FALSE(start.isRandom);
    EXPECT_EQ(start.levelType, "standard");
    EXPECT_EQ(start.gameMode, "classic");

    ASSERT_EQ(sink->fails.size(), 1u);
    const auto& failed = *sink->fails[0];
    EXPECT_EQ(failed.playerLevel, 1);
    EXPECT_EQ(failed.levelName, "level_0");
    // The start and end records differ on purpose of the expectations: a start says count 1 and
    // mode classic, a failure says count 0 and mode standard. Code that shares one builder between
    // them would break this.
    EXPECT_EQ(failed.levelCount, 0);
    EXPECT_EQ(failed.gameMode, "standard");
    // The reason is translated: the command was given "Death", and the record says "killed".
    EXPECT_EQ(failed.reason, "killed");
    EXPECT_EQ(failed.progress, 0);
    EXPECT_EQ(failed.continueValue, 0);
    EXPECT_FALSE(failed.isRandom);
    ASSERT_TRUE(failed.time.has_value());
    EXPECT_NEAR(std::stof(*failed.time), 0.5f, 1e-3f);
    // The dictionary form adds a result entry that tells a loss apart from other endings.
    auto dictionary = failed.ToDictionary();
    const apps::EventValue* result = dictionary->Find("result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::get<std::string>(*result), "lose");

    EXPECT_TRUE(GameManager::isFailed());
    EXPECT_FALSE(GameManager::isPlaying());
    EXPECT_FALSE(Engine::ControllerInputs::s_EnableInputs);
    EXPECT_EQ(listener->started, 1);
    EXPECT_EQ(listener->failed, 1);
    // The input switch is off again and the level id is still 0, so the next start plays the same
    // level.
    EXPECT_EQ(data->idLevel(), 0) << "a failure leaves the progression alone";
}

// Listeners already see the advanced one.
TEST_F(GameManagerTest, CompletionReportsTheOldLevel) {
    // Completion has a fixed order: the record is made with the old numbers, player level 1 and
    // level_0, then the progression advances, then listeners are told and see player level 2 and
    // id 1. Advancing first would report the wrong level.
    Start().MakeStarted();
    Complete().MakeCompleted();
    ASSERT_EQ(sink->completes.size(), 1u);
    const auto& completed = *sink->completes[0];
    EXPECT_EQ(completed.playerLevel, 1);
    EXPECT_EQ(completed.levelName, "level_0");
    EXPECT_EQ(completed.levelCount, 0);
    EXPECT_EQ(completed.progress, 100);
    EXPECT_EQ(completed.continueValue, 0);
    EXPECT_EQ(completed.gameMode, "standard");
    EXPECT_EQ(listener->completed, 1);
    EXPECT_EQ(listener->idSeen, 1);
    EXPECT_EQ(listener->playerSeen, 2);
    EXPECT_TRUE(GameManager::isCompleted());
    EXPECT_FALSE(Engine::ControllerInputs::s_EnableInputs);
}

// The first ending closes the level and later commands are ignored, both for the records and for
// the listeners. An ending without a start counts as well, as the menu case shows.
TEST_F(GameManagerTest, OnlyFirstOfFailOrWinCounts) {
    struct Case {
        const char* name;
        bool start;
        std::vector<char> commands;  // 'f' fail, 'c' complete
        size_t fails, completes;
    };
    const std::vector<Case> cases = {
        {"complete then fail", true, {'c', 'f'}, 0, 1},
        {"fail twice", true, {'f', 'f'}, 1, 0},
        {"fail then complete", true, {'f', 'c'}, 1, 0},
        {"complete twice", true, {'c', 'c'}, 0, 1},
        {"fail from the menu", false, {'f', 'c'}, 1, 0},
    };
    for (const Case& c : cases) {
        // The previous manager has already ended its level, so each case needs a new one.
        // Injecting it makes the command lookups reach it instead of the old manager.
        auto object = runtime::GameObject::Create("Game");
        auto fresh = object->AddComponent<GameManager>();
        auto watcher = object->AddComponent<LevelListener>();
        engine.Load({object});
        fresh->Inject();
        Engine::GameStatue<Engine::ILevelFailed>::Subscribe(watcher);
        Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(watcher);
        // The sink is shared by the cases, unlike the watcher, so its records are cleared before
        // each one.
        sink->fails.clear();
        sink->completes.clear();
        if (c.start) Start().MakeStarted();
        for (char command : c.commands) {
            if (command == 'f')
                Fail().MakeFailed(0, "Death");
            else
                Complete().MakeCompleted();
        }
        EXPECT_EQ(sink->fails.size(), c.fails) << c.name;
        EXPECT_EQ(sink->completes.size(), c.completes) << c.name;
        EXPECT_EQ(watcher->failed, static_cast<int>(c.fails)) << c.name;
        EXPECT_EQ(watcher->completed, static_cast<int>(c.completes)) << c.name;
    }
    // The settings are shared by the cases too: the player level starts at 1 and goes up once for
    // each case that completed, giving 3.
    EXPECT_EQ(data->playerLevel(), 3) << "two of the cases completed";
}

// Starting has no such guard as the endings have: a repeated start is reported and announced
// again.
TEST_F(GameManagerTest, SecondStartReportsAndNotifies) {
    Start().MakeStarted();
    Start().MakeStarted();
    EXPECT_EQ(sink->starts.size(), 2u);
    EXPECT_EQ(listener->started, 2);
}

TEST_F(GameManagerTest, TheLoopCountsPassesThroughTheGroup) {
    // Registering again replaces the fixture's group of five. Player level 23 in a group of ten
    // has two full passes behind it; with five levels the answer would be 4.
    UseGroup(10);
    settings->playerLevel.value(23);
    Start().MakeStarted();
    EXPECT_EQ(sink->starts.back()->levelLoop, 2);
    // An empty group must give loop 0 rather than a division by zero.
    UseGroup(0);
    Start().MakeStarted();
    EXPECT_EQ(sink->starts.back()->levelLoop, 0);
}

TEST_F(GameManagerTest, RecordsCarryTheSavedRandomFlag) {
    // The flag is written straight into the settings that the level data reads, where 1 stands for
    // random.
    settings->randomLevels.value(1);
    settings->idLevel.value(2);
    Start().MakeStarted();
    Fail().MakeFailed(0, "Death");
    EXPECT_TRUE(sink->starts.back()->isRandom);
    EXPECT_TRUE(sink->fails.back()->isRandom);

    // The first manager has already failed its level and would ignore a completion, so a new one
    // takes the command.
    auto object = runtime::GameObject::Create("Game");
    auto fresh = object->AddComponent<GameManager>();
    engine.Load({object});
    fresh->Inject();
    // Changed after injection, so the record must read the flag when the level ends and not keep
    // an earlier value.
    settings->randomLevels.value(0);
    Complete().MakeCompleted();
    EXPECT_FALSE(sink->completes.back()->isRandom);
}

// The flags are static and survive the manager that set them. Loading a new manager is enough to
// clear them; it is not injected here.
TEST_F(GameManagerTest, NewManagerClearsLastLevelFlags) {
    Start().MakeStarted();
    Complete().MakeCompleted();
    ASSERT_TRUE(GameManager::isFinished());
    auto object = runtime::GameObject::Create("Game");
    object->AddComponent<GameManager>();
    engine.Load({object});
    EXPECT_FALSE(GameManager::isStarted());
    EXPECT_FALSE(GameManager::isCompleted());
    EXPECT_FALSE(GameManager::isFinished());
}

TEST_F(GameManagerTest, LevelTimeUsesAPointInAnyLocale) {
    // German and French write a decimal comma, which locale-aware formatting would put into the
    // text. setlocale gives null when a locale is not installed; if both are absent, the values
    // are still checked in the current locale.
    const char* chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (chosen == nullptr) chosen = std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_EQ(GameManager::LevelTimeText(1.5f), "1.5");
    EXPECT_EQ(GameManager::LevelTimeText(2.f), "2");
    // The float nearest to 0.1 is slightly larger, yet the text must be the short form without the
    // extra digits.
    EXPECT_EQ(GameManager::LevelTimeText(0.1f), "0.1");
    EXPECT_EQ(GameManager::LevelTimeText(12.25f), "12.25");
    // The locale belongs to the whole process, so later tests need it put back. The checks above
    // do not leave the test when they fail, so this line is still reached.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
