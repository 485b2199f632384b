#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/di/DIContainer.h"
#include "game/gameplay/TestLevelOption.h"
#include "game/level/ILevelsData.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

constexpr int kShippedLevels = 3;

std::string Loaded(int level) { return "Level 'Level" + std::to_string(level) + "' is loaded"; }

int Count(const LevelSession& session, const std::string& text) {
    return static_cast<int>(std::count_if(session.Lines().begin(), session.Lines().end(),
                                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

int SavedPlayerLevel() { return Engine::DI::DIContainer::AsSingle<Main::Level::ILevelsData>()->playerLevel(); }

TEST(LevelReplayTest, PressingOnlyStartLosesEveryShippedLevel) {
    for (int level = 0; level < kShippedLevels; ++level) {
        testing_support::TempDir data;
        LevelSession session(data.Path(), level);
        session.UseScript("0.5 tap-ui StartButton\n", "start-only");
        session.Begin();
        session.RunUntil(16.0);
        EXPECT_TRUE(session.Logged(Loaded(level))) << level;
        EXPECT_TRUE(session.Logged("ProgressionStatus: Failed")) << level;
        EXPECT_FALSE(session.Logged("ProgressionStatus: Completed")) << level;
        EXPECT_EQ(SavedPlayerLevel(), 1) << level;
        EXPECT_EQ(session.ScriptError(), "");
        EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
    }
}

TEST(LevelReplayTest, TheWinningScriptsWinTheLevelsInTurnAndEachWinAdvancesTheSavedProgression) {
    testing_support::TempDir data;
    for (int level = 0; level < kShippedLevels; ++level) {
        // No testing mode: the saved progression picks the level of each run.
        LevelSession session(data.Path());
        session.UseScript(SourceText("tests/levels/level_" + std::to_string(level) + ".win"), "level.win");
        session.Begin();
        ASSERT_TRUE(session.Logged(Loaded(level))) << level;
        EXPECT_EQ(SavedPlayerLevel(), level + 1);
        session.RunUntil(14.0);
        EXPECT_TRUE(session.Logged("ProgressionStatus: Completed")) << level;
        EXPECT_FALSE(session.Logged("ProgressionStatus: Failed")) << level;
        EXPECT_EQ(SavedPlayerLevel(), level + 2) << level;
        EXPECT_EQ(session.ScriptError(), "");
        EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
    }
}

TEST(LevelReplayTest, RetryReplaysTheLostLevelAndNextPlaysTheFollowingOne) {
    testing_support::TempDir data;
    LevelSession session(data.Path());
    session.UseScript(SourceText("tests/levels/level_0.win") +
                          "10.0 tap-ui NextButton\n"   // the win panel shows 2 s after the finish line
                          "10.5 tap-ui StartButton\n"  // level 1 without help: lost
                          "18.0 tap-ui RetryButton\n",
                      "retry-next");
    session.Begin();
    session.RunUntil(19.0);
    EXPECT_EQ(Count(session, Loaded(0)), 1);
    EXPECT_EQ(Count(session, Loaded(1)), 2);
    EXPECT_EQ(Count(session, "ProgressionStatus: Completed"), 1);
    EXPECT_EQ(Count(session, "ProgressionStatus: Failed"), 1);
    EXPECT_EQ(session.ScriptError(), "");
    EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
}

TEST(LevelReplayTest, TestingModeRefusesALevelOutsideTheGroup) {
    testing_support::TempDir data;
    LevelSession session(data.Path());
    std::string error;
    EXPECT_FALSE(TestLevelOption::Apply(kShippedLevels, error));
    EXPECT_NE(error.find("has 3 levels"), std::string::npos) << error;
    EXPECT_TRUE(TestLevelOption::Apply(kShippedLevels - 1, error));
}

}  // namespace
}  // namespace levels_test
