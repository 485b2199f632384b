#pragma once

#include <vector>

#include "game/level/LevelsGroup.h"
#include "runtime/assets/Asset.h"

namespace Main::Level {

// The level groups of the game (a data asset); only the first one is played.
class LevelsContainer : public runtime::Asset {
public:
    std::vector<LevelsGroup> levelsGroup;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace Main::Level
