#pragma once

#include <memory>

namespace Main::Level {

class LevelInfoSO;

// A level of the game.
class ILevel {
public:
    virtual ~ILevel() = default;
    // The level's information asset, or null.
    virtual std::shared_ptr<LevelInfoSO> levelInfo() const = 0;
};

}  // namespace Main::Level
