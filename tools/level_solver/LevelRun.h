#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace level_solver {

// How one scripted play of a level ended.
struct Outcome {
    enum class Kind { Won, Lost, Undecided, ScriptFailed };
    // What killed the runner in a lost play: a rope it touched or an enemy that reached it.
    enum class Cause { None, Rope, Enemy };
    Kind kind = Kind::Undecided;
    Cause cause = Cause::None;
    // Game seconds from the first frame to the end.
    double seconds = 0.0;
    std::string error;
};

// The names a level's taps can aim at.
struct LevelTargets {
    std::vector<std::string> ropes;
    std::vector<std::string> boxes;
    std::vector<std::string> endPoints;
    // The rope obstacles and boxes that hold an end of a rope: only their trips change anything.
    std::vector<std::string> tethered;
    // What the level gives the player to move: "ropes", "boxes", "ropes and boxes" or "nothing".
    std::string kind;
    std::string error;
};

// Plays levels of the shipped group headless, in testing mode, as "ropeguard --level N" does.
class LevelRun {
public:
    // Registers the libraries and keeps saves in a folder of their own.
    static void Prepare(const std::string& dataDir);
    // Loads a level and lists its rope obstacles, boxes and end points (active objects, file order).
    static LevelTargets Inspect(int level);
    // Plays a script from a fixed seed until the level is won or lost or limit game seconds pass.
    static Outcome Play(int level, const std::string& script, uint64_t seed, double limit);
    // The same, printing the runner's place and the enemies still standing twice a second.
    static Outcome Trace(int level, const std::string& script, uint64_t seed, double limit);
    // The number of levels in the group.
    static int LevelCount();

private:
    static Outcome Run(int level, const std::string& script, uint64_t seed, double limit, bool trace);
};

}  // namespace level_solver
