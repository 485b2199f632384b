/*
 * Runs the game's real scenes in the headless engine and checks which level they bring up and what
 * they register. A scene request takes effect while frames run, so each test asks for a scene,
 * advances some frames and then looks at the result. Errors and exceptions in the log are
 * collected on the way, because a scene can come up with faults that are only logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CamerasController.h"
#include "engine/money/IMoneyManager.h"
#include "engine/senser/ISenser.h"
#include "game/GameManager.h"
#include "game/GameScenes.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "runtime/app/Engine.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/GameFixture.h"

namespace {

class GameScenesTest : public game_test::GameTest {
protected:
    GameScenesTest() {
        // The callback holds this, so the destructor has to unsubscribe before the fixture is
        // gone.
        m_Token = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception) problems.push_back(text);
        });
    }
    ~GameScenesTest() override { runtime::Log::Unsubscribe(m_Token); }

    // Searched anew on each call, because a scene load replaces the manager and a kept pointer
    // would dangle.
    Main::Level::LevelsManager* Levels() { return runtime::FindObjectOfType<Main::Level::LevelsManager>(); }

    std::vector<std::string> problems;

private:
    int m_Token = 0;
};

TEST_F(GameScenesTest, LoadingGoesToMainThenFirstLevel) {
    // The container may already hold sensers from before this scene, so the test compares the
    // growth instead of a fixed total.
    size_t sensersBefore = Engine::DI::DIContainer::ToArray<Engine::ISenser>().size();
    engine.Get().Scenes().LoadScene("Loading");
    // Loading itself asks for the main scene, so more than one scene change has to fit into these
    // frames.
    engine.Frames(5);
    ASSERT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(engine.Get().Scenes().ActiveSceneName(), GameScenes::s_MainScene);
    ASSERT_NE(Levels(), nullptr);
    ASSERT_TRUE(Levels()->isLevelLoaded());
    EXPECT_EQ(Levels()->level()->GetGameObject().GetName(), "Level0");
    EXPECT_EQ(Levels()->level()->GetGameObject().GetParent()->GetName(), "LevelsContents");
    EXPECT_NE(Levels()->levelInfo(), nullptr);

    using Engine::DI::DIContainer;
    // The container must hand out the very objects that live in the scene, not leftovers of an
    // earlier one.
    EXPECT_EQ(DIContainer::AsSingle<GameManager>().get(), runtime::FindObjectOfType<GameManager>());
    EXPECT_EQ(DIContainer::AsSingle<Engine::CamerasController>().get(),
              runtime::FindObjectOfType<Engine::CamerasController>());
    ASSERT_NE(DIContainer::AsSingle<Engine::IMoneyManager>(), nullptr);
    EXPECT_EQ(DIContainer::AsSingle<Engine::IMoneyManager>()->totalCoins(), 0) << "woken";
    auto sensers = DIContainer::ToArray<Engine::ISenser>();
    ASSERT_EQ(sensers.size(), sensersBefore + 2);
    EXPECT_TRUE(sensers.back()->isEnable()) << "woken";
}

TEST_F(GameScenesTest, ReloadAfterWinPlaysNextLevel) {
    GameScenes::LoadMainScene();
    engine.Frames(1);
    ASSERT_NE(Levels(), nullptr);
    Engine::DI::DIContainer::AsSingle<Engine::IMakeStarted>()->MakeStarted();
    // Completing advances the saved progression, which the reloaded scene then reads to pick
    // Level1.
    Engine::DI::DIContainer::AsSingle<Engine::IMakeCompleted>()->MakeCompleted();
    GameScenes::ReloadScene(false);
    engine.Frames(1);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_NE(Levels(), nullptr);
    EXPECT_EQ(Levels()->level()->GetGameObject().GetName(), "Level1");
    EXPECT_FALSE(GameManager::isFinished());

    // Nothing was completed since the last reload, so the progression still points at Level1.
    GameScenes::ReloadScene(true);
    engine.Frames(2);
    EXPECT_EQ(Levels()->level()->GetGameObject().GetName(), "Level1") << "a failure or retry replays it";
}

}  // namespace
