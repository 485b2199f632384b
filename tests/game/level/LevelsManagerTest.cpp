/*
 * Runs the levels manager in a loaded scene and checks which level it ends up holding, where that
 * level sits and who is told about it. Enabling the manager does the work: it takes the index from
 * the level data, creates that level from the group or adopts a placed one, informs listeners and
 * then raises the loaded flag. Tests therefore prepare settings before the load, or keep the
 * manager's object inactive and enable it by hand. Failing set-ups are checked for their
 * exceptions, and bad saved indexes for their repair.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "runtime/log/Log.h"
#include "runtime/save/SaveFiles.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/GameFixture.h"

using Main::Level::ILevel;
using Main::Level::Level;
using Main::Level::LevelsManager;
using runtime::GameObject;

namespace {

class LevelsManagerTest : public game_test::GameTest {
protected:
    // Group, settings and data are ready before the manager exists, because loading the scene
    // enables it and it needs them at that moment.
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

// The level goes under the contents.
TEST_F(LevelsManagerTest, EnablingCreatesCurrentLevelOnce) {
    settings->idLevel.value(2);
    LoadScene();
    ASSERT_TRUE(manager->isLevelLoaded());
    Level* level = manager->level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject().GetName(), "Level2");
    EXPECT_EQ(level->GetGameObject().GetParent(), contents.get());
    EXPECT_EQ(level->levelsManager(), manager.get());
    EXPECT_EQ(manager->totalLevels(), 3);

    // A second enable has to keep the existing level. A repeated creation would show as two
    // children.
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    EXPECT_EQ(contents->GetChildren().size(), 1u);
}

// A placed level is adopted; otherwise the test level is created.
TEST_F(LevelsManagerTest, TestingModeAdoptsPlacedLevel) {
    settings->isTestingMode = true;
    settings->indexTestLevel = 1;
    // The fixture woke the data with testing mode off, so it is woken again after the settings
    // change.
    data->Wake();

    auto placed = GameObject::Create("Placed");
    auto placedLevel = placed->AddComponent<Level>();
    LoadScene({placed});
    EXPECT_EQ(manager->level(), placedLevel.get());
    // Empty contents prove that nothing was created beside the adopted level.
    EXPECT_TRUE(contents->GetChildren().empty());
    EXPECT_EQ(placedLevel->levelsManager(), manager.get());
}

// Without a placed level it creates the level of the test index.
TEST_F(LevelsManagerTest, TestingModeCreatesTestIndex) {
    settings->isTestingMode = true;
    settings->indexTestLevel = 1;
    data->Wake();
    LoadScene();
    ASSERT_NE(manager->level(), nullptr);
    EXPECT_EQ(manager->level()->GetGameObject().GetName(), "Level1");
}

// Added before the loaded flag they run once on it; added after, at once.
TEST_F(LevelsManagerTest, LoadedListenersRunOnceOrAtOnce) {
    // Holds the loaded flag as seen in each call, so its length counts the calls and its values
    // show their timing.
    std::vector<bool> loadedWhenCalled;
    Main::Action<ILevel*> listener = [&](ILevel* level) {
        EXPECT_EQ(level, manager->level());
        loadedWhenCalled.push_back(manager->isLevelLoaded());
    };
    // An inactive object keeps the load from enabling the manager, which leaves time to subscribe
    // first.
    managerObject->SetActive(false);
    LoadScene();
    manager->SubscribeLevelLoaded(listener);
    // Adding the same listener twice still gives a single call, as the one-element vector below
    // shows.
    manager->SubscribeLevelLoaded(listener);
    EXPECT_EQ(manager->levelInfo(), nullptr);
    managerObject->SetActive(true);
    // The recorded false means listeners get the finished level just before the flag goes up.
    EXPECT_EQ(loadedWhenCalled, std::vector<bool>{false});

    manager->SubscribeLevelLoaded(listener);
    EXPECT_EQ(loadedWhenCalled, (std::vector<bool>{false, true}));
    EXPECT_THROW(manager->SubscribeLevelLoaded(nullptr), Engine::Exceptions::ArgumentNullException);
}

// Services, templates and level indexes.
TEST_F(LevelsManagerTest, MissingDependenciesRefused) {
    // Kept inactive so that the load creates no level and each broken set-up can be tried by
    // calling OnEnable directly.
    managerObject->SetActive(false);
    LoadScene();

    // Replaces the registered group with one whose entry 1 is null, the entry the saved index then
    // selects.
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
    // A saved index outside the group is brought back (below); a test index is taken as given.
    settings->isTestingMode = true;
    settings->indexTestLevel = 7;
    data->Wake();
    EXPECT_THROW(manager->OnEnable(), std::out_of_range);
    settings->isTestingMode = false;
    data->Wake();

    // This template describes an object without a Level component, so there is no level to hold
    // and the loaded flag stays down.
    auto noRoot = std::make_shared<runtime::Template>();
    noRoot->SetDescription(nlohmann::json{{"name", "Scenery"}});
    group->_levels[0] = noRoot;
    settings->idLevel.value(0);
    EXPECT_THROW(manager->OnEnable(), Engine::Exceptions::NullReferenceException);
    EXPECT_FALSE(manager->isLevelLoaded());

    Engine::DI::DIContainer::Clear<Main::Level::ILevelsGroup>();
    EXPECT_THROW(manager->OnEnable(), Engine::Exceptions::NullReferenceException);
    EXPECT_EQ(manager->totalLevels(), 3) << "the group stored at the last enable stays";
    // A manager that was not enabled has no stored group to count.
    EXPECT_THROW(LevelsManager().totalLevels(), Engine::Exceptions::NullReferenceException);
}

// The group has three levels, so 3 is the first index past its end. With the random start at 1 the
// pool is levels 1 and 2.
TEST_F(LevelsManagerTest, SavedIndexOutsideGroupRecovered) {
    struct Case {
        int saved;
        bool random;
    };
    for (Case c : {Case{99, false}, Case{-1, false}, Case{99, true}, Case{-1, true}, Case{3, true}}) {
        // Each pass replaces the fixture's settings, data and objects, so a repaired index from
        // one case cannot help the next.
        settings = game_test::Settings();
        settings->startRandomLevel = 1;
        settings->idLevel.value(c.saved);
        settings->randomLevels.value(c.random ? 1 : 0);
        data = game_test::WokenData(settings);
        std::vector<std::string> errors;
        // The callback writes to a vector local to this pass, so it is unsubscribed before that
        // vector goes out of scope.
        int token = runtime::Log::Subscribe([&errors](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error) errors.push_back(text);
        });
        contents = GameObject::Create("Contents");
        managerObject = GameObject::Create("Levels");
        manager = managerObject->AddComponent<LevelsManager>();
        manager->SetLevelsContents(contents.get());
        engine.Load({contents, managerObject});
        runtime::Log::Unsubscribe(token);

        const std::string label = std::to_string(c.saved) + (c.random ? " random" : " in order");
        ASSERT_TRUE(manager->isLevelLoaded()) << label;
        const int kept = settings->idLevel.value();
        // In order the last level; at random the pool, which leaves out level 0 here.
        if (c.random) {
            EXPECT_TRUE(kept == 1 || kept == 2) << label << ": " << kept;
        } else {
            EXPECT_EQ(kept, 2) << label;
        }
        EXPECT_EQ(manager->level()->GetGameObject().GetName(), "Level" + std::to_string(kept)) << label;
        // The repaired index must also reach the disk. The default of -5 differs from every index
        // used here, so a missing entry cannot pass for a saved one.
        EXPECT_EQ(runtime::SaveFiles::LoadInt("id", engine.DataDir().string() + "/data/levels.json", -5), kept) << label;
        // One repair reports one error, which names the index as it was saved and not the
        // replacement.
        ASSERT_EQ(errors.size(), 1u) << label;
        EXPECT_NE(errors[0].find("saved level index " + std::to_string(c.saved)), std::string::npos) << errors[0];
    }
}

}  // namespace
