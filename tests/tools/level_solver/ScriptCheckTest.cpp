/*
 * Checks two text operations on level scripts without running an engine: shifting the taps that
 * follow the start press, and counting the moves that a sequence of taps makes. The first compares
 * whole script texts. The second builds a script from a short list of target names and compares
 * the count.
 */
#include <gtest/gtest.h>

#include "tools/level_solver/ScriptCheck.h"

namespace level_solver {
namespace {

TEST(ScriptCheck, DelayMovesOnlyTheTapsAfterStart) {
    const std::string script =
        "# a level\n"
        "0.2  tap-ui SkinsButton\n"
        "0.5  tap-ui StartButton   # go\n"
        "1.0  tap    RopeA         # select\n"
        "\n"
        "1.2  tap    RopeB\n";
    // Lines up to and including the StartButton tap keep their text. Later times gain the delay
    // and come out with two decimals, 1.2 + 2.0 as 3.20, while comments, spacing and the blank
    // line stay.
    EXPECT_EQ(ScriptCheck::Delayed(script, 2.0),
              "# a level\n"
              "0.2  tap-ui SkinsButton\n"
              "0.5  tap-ui StartButton   # go\n"
              "3.00  tap    RopeA         # select\n"
              "\n"
              "3.20  tap    RopeB\n");
    // A zero delay still rewrites 1.0 as 1.00. The offsets match because everything before that
    // line is unchanged.
    EXPECT_EQ(ScriptCheck::Delayed(script, 0.0).find("1.00  tap    RopeA"), script.find("1.0  tap    RopeA"));
}

// Two taps on different ropes make one move and clear the selection, so four rope taps give two.
// Names outside the targets, such as Post1, leave a selection alone.
TEST(ScriptCheck, MovesFollowTheSelectionRules) {
    LevelTargets targets;
    targets.ropes = {"RopeA", "RopeB", "RopeC"};
    targets.boxes = {"BoxA", "BoxB"};
    targets.endPoints = {"EndA"};
    const struct {
        const char* taps;
        int moves;
    } cases[] = {
        {"RopeA RopeB", 1},
        {"RopeA RopeA RopeB", 1},  // the selected rope tapped again stays selected
        {"RopeA RopeB RopeC RopeA", 2},
        {"RopeA", 0},
        {"BoxA BoxB EndA", 1},
        {"EndA", 0},                 // no box selected
        {"BoxA BoxA EndA", 0},       // selected, then deselected
        {"RopeA BoxA EndA RopeC", 2},  // a box sent while a rope waits for its target
        {"Post1 RopeA Enemy RopeB", 1},
    };
    for (const auto& c : cases) {
        std::string script = "0.5 tap-ui StartButton\n";
        std::string taps = c.taps;
        double time = 1.0;
        // Cuts the list at spaces. After the last name, at becomes size + 1, which ends the loop.
        for (size_t at = 0; at < taps.size();) {
            size_t end = taps.find(' ', at);
            if (end == std::string::npos) end = taps.size();
            script += std::to_string(time) + " tap " + taps.substr(at, end - at) + "\n";
            time += 0.2;
            at = end + 1;
        }
        EXPECT_EQ(ScriptCheck::Moves(script, targets), c.moves) << c.taps;
    }
}

}  // namespace
}  // namespace level_solver
