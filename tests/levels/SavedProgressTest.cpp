#include <gtest/gtest.h>

#include <string>

#include "runtime/save/SaveFiles.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// A save whose level index lies past the group (here from a longer campaign): the game says so
// once, plays the last level, keeps that index, and the level can be won.
TEST(SavedProgress, AnIndexPastTheGroupPlaysTheLastLevel) {
    testing_support::TempDir data;
    const std::string file = (data.Path() / "data" / "LevelsData.json").string();
    runtime::SaveFiles::SaveInt("id", 99, file);
    const int last = ShippedLevels() - 1;
    LevelSession session(data.Path());
    const std::string script = "tests/levels/level_" + std::to_string(last) + ".win";
    session.UseScript(SourceText(script), script);
    session.Begin();
    EXPECT_TRUE(session.Logged("Level 'Level" + std::to_string(last) + "' is loaded"));
    ASSERT_EQ(session.Errors().size(), 1u);
    EXPECT_NE(session.Errors()[0].find("saved level index 99"), std::string::npos) << session.Errors()[0];
    EXPECT_EQ(runtime::SaveFiles::LoadInt("id", file, -1), last);
    session.RunUntilLevelEnds(20.0);
    EXPECT_TRUE(session.Logged("ProgressionStatus: Completed"));
    EXPECT_EQ(session.Errors().size(), 1u);
}

}  // namespace
}  // namespace levels_test
