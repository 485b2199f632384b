#pragma once

#include "engine/data/FieldKey.h"
#include "runtime/assets/Asset.h"

namespace Main::Level {

// The saved progression fields and the testing and random-pool settings (a data asset).
class LevelsSettings : public runtime::Asset {
public:
    // Index of the current level in the group (key "id").
    Engine::Data::FieldKey<int> idLevel;
    // The player's level number, 1 for the first level (key "player").
    Engine::Data::FieldKey<int> playerLevel;
    // 1 once every level was completed and levels are picked at random (key "random").
    Engine::Data::FieldKey<int> randomLevels;
    // Testing mode on.
    bool isTestingMode = false;
    // In testing mode, the index of the level to play.
    int indexTestLevel = 0;
    // Lowest level index of the random pool.
    int startRandomLevel = 0;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace Main::Level
