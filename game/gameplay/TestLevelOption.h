#pragma once

#include <string>

// The command line's "--level N": plays level index N of the group in testing mode.
class TestLevelOption {
public:
    // The levels settings asset the main scene's progression reads.
    static constexpr const char* kSettingsPath = "data/levels/LevelsSettings.json";
    // The level container asset the main scene's group comes from.
    static constexpr const char* kContainerPath = "data/levels/LevelsContainer.json";

    // Turns testing mode on for a level index; false with a message when the index is not in the group.
    static bool Apply(int index, std::string& error);
};
