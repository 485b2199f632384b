#pragma once

#include "runtime/app/Subsystem.h"

// Clears the rope obstacles' global selection flag whenever a scene has loaded.
class SelectionReset : public runtime::Subsystem {
public:
    // A selection left over from the previous scene would swallow the player's first tap here.
    void SceneLoaded(runtime::Scene& scene) override;
};
