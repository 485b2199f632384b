/*
 * Plays whole levels from input scripts and judges them by what the session logged and by the
 * saved player level. Play runs one level in a session with its own data directory and folds the
 * result into an Outcome, which the tests compare for a START-only script and for the level's
 * winning script, on several screens. Tests that need a save to last over two runs, or several
 * levels in one run, drive a LevelSession themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/di/DIContainer.h"
#include "game/gameplay/TestLevelOption.h"
#include "game/level/ILevelsData.h"
#include "game/level/LevelsContainer.h"
#include "runtime/assets/Assets.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// The closing quote after the number matters, as the text is searched for inside log lines:
// without it level 1 would also match Level10.
std::string Loaded(int level) { return "Level 'Level" + std::to_string(level) + "' is loaded"; }

std::string WinningScript(int level) { return "tests/levels/level_" + std::to_string(level) + ".win"; }

// Counts lines, not occurrences: a line that holds the text twice counts once.
int Count(const LevelSession& session, const std::string& text) {
    return static_cast<int>(std::count_if(session.Lines().begin(), session.Lines().end(),
                                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// Asks the container at each call, so it needs a live session. The value counts from 1 while level
// indexes count from 0: a new save that loads Level0 has player level 1.
int SavedPlayerLevel() { return Engine::DI::DIContainer::AsSingle<Main::Level::ILevelsData>()->playerLevel(); }

// One headless run of a level in testing mode with a script, until the given game time.
struct Outcome {
    // The two flags are read from separate log lines, not derived from each other. A run that
    // reaches the time limit undecided leaves both false, so the tests check both.
    bool completed = false;
    bool failed = false;
    int playerLevelBefore = 0;
    int playerLevelAfter = 0;
    // Everything that went wrong, joined with "; ". Empty means a run without complaints.
    std::string problems;
};

Outcome Play(int level, const std::string& script, double seconds, const std::string& screen = "1080x1920") {
    testing_support::TempDir data;
    LevelSession session(data.Path(), level, screen);
    session.UseScript(script, "level " + std::to_string(level));
    session.Begin();
    Outcome run;
    // Read after Begin, when the save is loaded, and before the play, since a win raises it.
    run.playerLevelBefore = SavedPlayerLevel();
    // Collected as text because an ASSERT cannot be used in a function that returns a value.
    if (!session.Logged(Loaded(level))) run.problems += "the level was not loaded; ";
    session.RunUntilLevelEnds(seconds);
    run.completed = session.Logged("ProgressionStatus: Completed");
    run.failed = session.Logged("ProgressionStatus: Failed");
    run.playerLevelAfter = SavedPlayerLevel();
    if (!session.ScriptError().empty()) run.problems += session.ScriptError() + "; ";
    for (const std::string& error : session.Errors()) run.problems += error + "; ";
    // A warning in a shipped level's play is a fault too (an enemy off the ground, a missing part).
    for (const std::string& warning : session.Warnings()) run.problems += "warning: " + warning + "; ";
    return run;
}

// After the tap on START nothing else is sent, so the level has to end in a loss within 20 seconds
// of game time and leave the progression alone.
TEST(LevelReplayTest, OnlyStartLosesEveryLevel) {
    int total = ShippedLevels();
    // A short or empty level list would let the loop pass with little or nothing played.
    ASSERT_GE(total, 3);
    for (int level = 0; level < total; ++level) {
        Outcome run = Play(level, "0.5 tap-ui StartButton\n", 20.0);
        EXPECT_TRUE(run.failed) << level;
        EXPECT_FALSE(run.completed) << level;
        EXPECT_EQ(run.playerLevelAfter, run.playerLevelBefore) << level;
        EXPECT_EQ(run.problems, "") << level;
    }
}

TEST(LevelReplayTest, ScriptsWinAndRaisePlayerLevel) {
    int total = ShippedLevels();
    for (int level = 0; level < total; ++level) {
        std::string script;
        // A missing script ends the test here with the level's number, instead of an exception
        // that does not name it.
        ASSERT_NO_THROW(script = SourceText(WinningScript(level))) << "no winning script for level " << level;
        Outcome run = Play(level, script, 20.0);
        EXPECT_TRUE(run.completed) << level;
        EXPECT_FALSE(run.failed) << level;
        // Compared with the value from the start of the same run, so the check does not depend on
        // which index was played.
        EXPECT_EQ(run.playerLevelAfter, run.playerLevelBefore + 1) << level;
        EXPECT_EQ(run.problems, "") << level;
    }
}

// The same plays on a tall phone and a tablet: each frames the level for its own shape, and every
// tap of the scripts still finds its object.
class Replay : public ::testing::TestWithParam<const char*> {};

TEST_P(Replay, WinsAndStartOnlyLoses) {
    int total = ShippedLevels();
    for (int level = 0; level < total; ++level) {
        Outcome won = Play(level, SourceText(WinningScript(level)), 20.0, GetParam());
        EXPECT_TRUE(won.completed && !won.failed) << "level " << level << " was not won";
        EXPECT_EQ(won.problems, "") << level;
        Outcome lost = Play(level, "0.5 tap-ui StartButton\n", 20.0, GetParam());
        EXPECT_TRUE(lost.failed && !lost.completed) << "level " << level << " was not lost";
        EXPECT_EQ(lost.problems, "") << level;
    }
}

// The screen string doubles as the test's name suffix, which works because it holds only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Screens, Replay, ::testing::Values("1080x2400", "1536x2048"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Both runs share one data directory, and the first session is gone before the second opens. Run 0
// loads Level0 at player level 1 and leaves 2; run 1 must then load Level1 at 2 and leave 3.
TEST(LevelReplayTest, NextRunAfterWinStartsNextLevel) {
    testing_support::TempDir data;
    for (int level = 0; level < 2; ++level) {
        // No testing mode: the saved progression picks the level of each run.
        LevelSession session(data.Path());
        session.UseScript(SourceText(WinningScript(level)), "level.win");
        session.Begin();
        EXPECT_TRUE(session.Logged(Loaded(level))) << level;
        EXPECT_EQ(SavedPlayerLevel(), level + 1);
        session.RunUntil(14.0);
        EXPECT_TRUE(session.Logged("ProgressionStatus: Completed")) << level;
        EXPECT_EQ(SavedPlayerLevel(), level + 2) << level;
    }
}

// One session plays three times on one clock: Level0 is won, NEXT loads Level1, which is lost, and
// RETRY loads Level1 again. That gives one load of Level0, two of Level1, one win and one loss.
TEST(LevelReplayTest, RetryReplaysNextAdvances) {
    testing_support::TempDir data;
    LevelSession session(data.Path());
    // The added steps follow the file's text directly, so the winning script has to end with a
    // line break.
    session.UseScript(SourceText(WinningScript(0)) +
                          "10.0 tap-ui NextButton\n"   // the win panel shows 2 s after the finish line
                          "10.5 tap-ui StartButton\n"  // level 1 without help: lost
                          "18.0 tap-ui RetryButton\n",
                      "retry-next");
    session.Begin();
    // One second past the tap on RETRY, enough for the second load of Level1 to be logged.
    session.RunUntil(19.0);
    EXPECT_EQ(Count(session, Loaded(0)), 1);
    EXPECT_EQ(Count(session, Loaded(1)), 2);
    EXPECT_EQ(Count(session, "ProgressionStatus: Completed"), 1);
    EXPECT_EQ(Count(session, "ProgressionStatus: Failed"), 1);
    EXPECT_EQ(session.ScriptError(), "");
    EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
}

// Valid indexes run from 0 to total - 1: with 12 levels, 12 and -1 are refused and 11 is taken.
// The session is not begun, so no level is played.
TEST(LevelReplayTest, TestingModeRefusesOutsideLevel) {
    int total = ShippedLevels();
    testing_support::TempDir data;
    LevelSession session(data.Path());
    std::string error;
    EXPECT_FALSE(TestLevelOption::Apply(total, error));
    EXPECT_NE(error.find("has " + std::to_string(total) + " levels"), std::string::npos) << error;
    EXPECT_FALSE(TestLevelOption::Apply(-1, error));
    EXPECT_TRUE(TestLevelOption::Apply(total - 1, error));
}

}  // namespace
}  // namespace levels_test
