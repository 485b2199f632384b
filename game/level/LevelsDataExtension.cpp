/*
 * Resets the settings to a new player's progression: index 0, level number 1, random off. The
 * fields are assigned in place, so pointers to them stay valid.
 */
#include "game/level/LevelsDataExtension.h"

#include "game/level/LevelsSettings.h"

namespace Main::Level {

void LevelsDataExtension::ReseLevelsData(LevelsSettings& levelsSettings, const std::string& fileName) {
    levelsSettings.idLevel = Engine::Data::FieldKey<int>("id", fileName, 0, true);
    levelsSettings.playerLevel = Engine::Data::FieldKey<int>("player", fileName, 1, true);
    levelsSettings.randomLevels = Engine::Data::FieldKey<int>("random", fileName, 0, true);
}

}  // namespace Main::Level
