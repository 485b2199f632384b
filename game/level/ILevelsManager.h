#pragma once

#include <memory>

#include "game/common/Action.h"

namespace Main::Level {

class ILevel;
class Level;
class LevelInfoSO;

// The scene's level manager.
class ILevelsManager {
public:
    virtual ~ILevelsManager() = default;
    // True once the current level has been defined.
    virtual bool isLevelLoaded() const = 0;
    // Number of levels of the group.
    virtual int totalLevels() = 0;
    // The current level, or null.
    virtual Level* level() const = 0;
    // The current level's information once loaded, else null.
    virtual std::shared_ptr<LevelInfoSO> levelInfo() const = 0;
    // Calls the action with the level once it is loaded (at once when it already is).
    virtual void SubscribeLevelLoaded(const Action<ILevel*>& action) = 0;
};

}  // namespace Main::Level
