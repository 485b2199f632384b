#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/GameFixture.h"

using Main::Level::ILevel;
using Main::Level::Level;
using Main::Level::LevelsManager;
using runtime::GameObject;

namespace {

class LevelsManagerTest : public game_test::GameTest {
protected:
    LevelsManagerTest() {
        UseGroup(3);
        settings = game_test::Settings();
        data = game_test::WokenData(settings);
        contents = GameObject::Create("Contents");
        contents->GetTransform().SetPosition({0, 0, 10});
        managerObject = GameObject::Create("Levels");
        manager = managerObject->AddComponent<LevelsManager>();
        manager->SetLevelsContents(contents.get());
    }

    // Loads the scene; the manager is enabled with it and creates the level.
    void LoadScene(std::vector<std::shared_ptr<GameObject>> extra = {}) {
        std::vector<std::shared_ptr<GameObject>> roots{contents, managerObject};
        roots.insert(roots.end(), extra.begin(), extra.end());
        engine.Load(roots);
    }

    std::shared_ptr<Main::Level::LevelsSettings> settings;
    std::shared_ptr<Main::Level::LevelsData> data;
    std::shared_ptr<GameObject> contents;
    std::shared_ptr<GameObject> managerObject;
    std::shared_ptr<LevelsManager> manager;
};

TEST_F(LevelsManagerTest, EnablingCreatesTheCurrentLevelUnderTheContentsOnce) {
    settings->idLevel.value(2);
    LoadScene();
    ASSERT_TRUE(manager->isLevelLoaded());
    Level* level = manager->level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject().GetName(), "Level2");
    EXPECT_EQ(level->GetGameObject().GetParent(), contents.get());
    EXPECT_EQ(level->levelsManager(), manager.get());
    EXPECT_EQ(manager->totalLevels(), 3);

    manager->SetEnabled(false);
    manager->SetEnabled(true);
    EXPECT_EQ(contents->GetChildren().size(), 1u);
}

TEST_F(LevelsManagerTest, TestingModeAdoptsAPlacedLevelOrCreatesTheTestLevel) {
    settings->isTestingMode = true;
    settings->indexTestLevel = 1;
    data->Wake();

    auto placed = GameObject::Create("Placed");
    auto placedLevel = placed->AddComponent<Level>();
    LoadScene({placed});
    EXPECT_EQ(manager->level(), placedLevel.get());
    EXPECT_TRUE(contents->GetChildren().empty());
    EXPECT_EQ(placedLevel->levelsManager(), manager.get());
}

TEST_F(LevelsManagerTest, TestingModeWithoutAPlacedLevelCreatesTheTestIndex) {
    settings->isTestingMode = true;
    settings->indexTestLevel = 1;
    data->Wake();
    LoadScene();
    ASSERT_NE(manager->level(), nullptr);
    EXPECT_EQ(manager->level()->GetGameObject().GetName(), "Level1");
}

TEST_F(LevelsManagerTest, LevelLoadedListenersRunOnceBeforeTheFlagAndAtOnceAfterwards) {
    std::vector<bool> loadedWhenCalled;
    Main::Action<ILevel*> listener = [&](ILevel* level) {
        EXPECT_EQ(level, manager->level());
        loadedWhenCalled.push_back(manager->isLevelLoaded());
    };
    managerObject->SetActive(false);
    LoadScene();
    manager->SubscribeLevelLoaded(listener);
    manager->SubscribeLevelLoaded(listener);
    EXPECT_EQ(manager->levelInfo(), nullptr);
    managerObject->SetActive(true);
    EXPECT_EQ(loadedWhenCalled, std::vector<bool>{false});

    manager->SubscribeLevelLoaded(listener);
    EXPECT_EQ(loadedWhenCalled, (std::vector<bool>{false, true}));
    EXPECT_THROW(manager->SubscribeLevelLoaded(nullptr), Engine::Exceptions::ArgumentNullException);
}

TEST_F(LevelsManagerTest, MissingServicesTemplatesAndIndexesAreRefused) {
    managerObject->SetActive(false);
    LoadScene();

    auto group = game_test::Group(3);
    group->_levels[1] = nullptr;
    Engine::DI::DIContainer::RegisterAsSingle<Main::Level::ILevelsGroup>(group);
    settings->idLevel.value(1);
    try {
        manager->OnEnable();
        FAIL() << "expected a null-reference error";
    } catch (const Engine::Exceptions::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "Level has a null value!...");
    }
    settings->idLevel.value(7);
    EXPECT_THROW(manager->OnEnable(), std::out_of_range);

    auto noRoot = std::make_shared<runtime::Template>();
    noRoot->SetDescription(nlohmann::json{{"name", "Scenery"}});
    group->_levels[0] = noRoot;
    settings->idLevel.value(0);
    EXPECT_THROW(manager->OnEnable(), Engine::Exceptions::NullReferenceException);
    EXPECT_FALSE(manager->isLevelLoaded());

    Engine::DI::DIContainer::Clear<Main::Level::ILevelsGroup>();
    EXPECT_THROW(manager->OnEnable(), Engine::Exceptions::NullReferenceException);
    EXPECT_EQ(manager->totalLevels(), 3) << "the group stored at the last enable stays";
    EXPECT_THROW(LevelsManager().totalLevels(), Engine::Exceptions::NullReferenceException);
}

}  // namespace
