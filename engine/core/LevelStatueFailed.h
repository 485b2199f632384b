#pragma once

#include "engine/core/GameStatue.h"
#include "engine/core/ILevelFailed.h"

namespace Main {

// The level status "failed": switches pointer input off and tells its listeners.
class LevelStatueFailed : public Engine::GameStatue<Engine::ILevelFailed> {
public:
    // Sets the input switch to false, then calls LevelFailed() on every listener.
    void Start() override;
};

}  // namespace Main
