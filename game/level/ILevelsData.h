#pragma once

namespace Main::Level {

// The saved level progression.
class ILevelsData {
public:
    virtual ~ILevelsData() = default;
    // The player's level number (1 for the first level).
    virtual int playerLevel() = 0;
    // The index of the level to play.
    virtual int idLevel() = 0;
    // Testing mode on.
    virtual bool isTestingMode() const = 0;
    // In testing mode, the index of the level to play.
    virtual int indexTestLevel() const = 0;
    // True once levels are picked at random.
    virtual bool isRandom() = 0;
    // Advances the progression after a completed level.
    virtual void LevelCompleted() = 0;
    // Brings a saved level index that lies outside a group of totalLevels back into it (logged as
    // an error and saved) and returns the saved index.
    virtual int KeepLevelInGroup(int totalLevels) = 0;
};

}  // namespace Main::Level
