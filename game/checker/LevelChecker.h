#pragma once

#include <string>
#include <vector>

namespace Main::Checker {

// Checks the level loaded in the current engine (created, not started, navigation mesh built)
// against the rules every playable level keeps.
class LevelChecker {
public:
    // Length of path at the runner's start that must be free of colliders and ropes.
    static constexpr float kStartClearance = 2.f;
    // Path the runner still has to run after crossing the finish line.
    static constexpr float kRunOut = 0.5f;

    // The problems found, in a stable order; empty when the level is sound.
    static std::vector<std::string> Check();
};

}  // namespace Main::Checker
