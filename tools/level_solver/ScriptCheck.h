#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/level_solver/LevelRun.h"

namespace level_solver {

// Measures a level's winning script: how late its taps may come, which seeds it loses, how many
// moves it makes, and how the level is lost when nothing is tapped.
class ScriptCheck {
public:
    // The script with every line after the StartButton press moved later by delay seconds.
    static std::string Delayed(const std::string& script, double delay);
    // The moves a script makes: rope obstacles sent to another one, and end point taps that send
    // selected boxes. Taps on names the level does not hold are not counted.
    static int Moves(const std::string& script, const LevelTargets& targets);
    // The seeds for which the script does not win within limit game seconds.
    static std::vector<uint64_t> LosingSeeds(int level, const std::string& script, const std::vector<uint64_t>& seeds,
                                             double limit);
    // The largest delay, in steps of step seconds up to most, for which the script delayed by it
    // and by every smaller step still wins every seed; -1 when the script itself loses a seed.
    static double Slack(int level, const std::string& script, const std::vector<uint64_t>& seeds, double step,
                        double most, double limit);

    // How the idle plays (StartButton only) of a level end over some seeds.
    struct IdleReport {
        int rope = 0;
        int enemy = 0;
        // Plays won or still running at the limit: either makes the level trivial.
        int notLost = 0;
        // "rope", "enemy", or both counts when the seeds disagree ("enemy 6, rope 4").
        std::string Summary() const;
    };
    static IdleReport Idle(int level, const std::vector<uint64_t>& seeds, double limit);
};

}  // namespace level_solver
