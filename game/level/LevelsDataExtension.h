#pragma once

#include <string>

namespace Main::Level {

class LevelsSettings;

// Preparation operations of the levels settings (editor and tools; the game never calls them).
class LevelsDataExtension {
public:
    // Gives the settings three new auto-saved fields in one file: "id" 0, "player" 1, "random" 0.
    static void ReseLevelsData(LevelsSettings& levelsSettings, const std::string& fileName);
};

}  // namespace Main::Level
