#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/di/DIContainer.h"
#include "game/GameLibrary.h"
#include "game/level/ILevelsData.h"
#include "game/level/ILevelsGroup.h"
#include "game/level/LevelsData.h"
#include "game/level/LevelsDataExtension.h"
#include "game/level/LevelsGroup.h"
#include "game/level/LevelsSettings.h"
#include "runtime/assets/Template.h"
#include "tests/support/TestEngine.h"

namespace game_test {

// A level template: one root object named after the level with a Level component.
inline std::shared_ptr<runtime::Template> LevelTemplate(const std::string& name) {
    auto source = std::make_shared<runtime::Template>();
    source->SetPath("templates/" + name + ".json");
    source->SetDescription(
        nlohmann::json{{"name", name}, {"components", {{{"type", "Level"}, {"_levelInfo", "data/levels/LevelInfo0.json"}}}}});
    return source;
}

// A group of count level templates named Level0, Level1, ...
inline std::shared_ptr<Main::Level::LevelsGroup> Group(int count) {
    auto group = std::make_shared<Main::Level::LevelsGroup>();
    for (int i = 0; i < count; ++i) group->_levels.push_back(LevelTemplate("Level" + std::to_string(i)));
    return group;
}

// Fresh auto-saved progression settings in the file "levels".
inline std::shared_ptr<Main::Level::LevelsSettings> Settings() {
    auto settings = std::make_shared<Main::Level::LevelsSettings>();
    Main::Level::LevelsDataExtension::ReseLevelsData(*settings, "levels");
    return settings;
}

// Level data over the settings, injected and woken as the composition root would.
inline std::shared_ptr<Main::Level::LevelsData> WokenData(const std::shared_ptr<Main::Level::LevelsSettings>& settings) {
    auto data = std::make_shared<Main::Level::LevelsData>();
    data->m_LevelsSettings = settings;
    data->Inject();
    data->Wake();
    return data;
}

// A headless engine with the game's types registered.
class GameTest : public ::testing::Test {
protected:
    GameTest() { RegisterGameLibrary(); }

    // Registers a group of count levels as the single ILevelsGroup.
    std::shared_ptr<Main::Level::LevelsGroup> UseGroup(int count) {
        auto group = Group(count);
        Engine::DI::DIContainer::RegisterAsSingle<Main::Level::ILevelsGroup>(group);
        return group;
    }

    testing_support::TestEngine engine;
};

}  // namespace game_test
