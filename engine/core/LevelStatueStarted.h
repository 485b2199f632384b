#pragma once

#include "engine/core/GameStatue.h"
#include "engine/core/ILevelStarted.h"

namespace Main {

// The level status "started": switches pointer input on and tells its listeners.
class LevelStatueStarted : public Engine::GameStatue<Engine::ILevelStarted> {
public:
    // Sets the input switch to true, then calls LevelStarted() on every listener.
    void Start() override;
};

}  // namespace Main
