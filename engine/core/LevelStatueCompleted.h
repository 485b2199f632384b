#pragma once

#include "engine/core/GameStatue.h"
#include "engine/core/ILevelCompleted.h"

namespace Main {

// The level status "completed": switches pointer input off and tells its listeners.
class LevelStatueCompleted : public Engine::GameStatue<Engine::ILevelCompleted> {
public:
    // Sets the input switch to false, then calls LevelCompleted() on every listener.
    void Start() override;
};

}  // namespace Main
