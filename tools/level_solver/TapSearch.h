#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/level_solver/LevelRun.h"

namespace level_solver {

// One move of the player: a rope obstacle sent to another, or boxes selected and sent to an end point.
struct Move {
    // The objects tapped, in order.
    std::vector<std::string> taps;
    // The objects that leave their place (each moves once: it cannot be tapped after its trip).
    std::vector<std::string> moved;
};

// What the search found on one level.
struct SearchReport {
    int level = 0;
    // Moves of the shortest robust win; -1 when none was found within the limit.
    int shortest = -1;
    // Robust wins of that length, and sequences played in all.
    int wins = 0;
    int tried = 0;
    // Wall-clock seconds until the first robust win, and for the whole search.
    double secondsToFirst = 0.0;
    double seconds = 0.0;
    // The script of the first shortest win.
    std::string script;
    std::string error;
};

// Searches move sequences on a level, shortest first: every move of the level at every pair of
// increasing timings. A win counts when it holds for every seed (the enemies' places are shuffled).
class TapSearch {
public:
    struct Settings {
        // Seconds after the start at which a move may begin.
        std::vector<double> timings{1.0, 2.5, 4.0, 5.5};
        int maxMoves = 3;
        std::vector<uint64_t> seeds{1, 2, 3};
        // Game seconds a play may last.
        double limit = 25.0;
        // Searches every sequence of the shortest length instead of stopping at the first win.
        bool countAll = false;
    };

    // Every move the level offers that can change something: a rope obstacle or boxes holding a
    // rope, sent to another rope obstacle or to an end point.
    static std::vector<Move> Moves(const LevelTargets& targets);
    // The script of a sequence: StartButton at 0.5, then each move's taps 0.2 s apart.
    static std::string Script(const std::vector<const Move*>& moves, const std::vector<double>& times);
    // Runs the search on one level.
    static SearchReport Run(int level, const Settings& settings);
};

}  // namespace level_solver
