/*
 * Points the asset root at the packed archive through an environment variable, plays the first
 * level's winning script from it, and puts the folder back before checking the results.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/assets/FileSystem.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// The archive the build packs from assets/ plays the first level as the folder does.
TEST(PackagedAssets, LevelZeroWinsFromTheArchive) {
    const std::string folder = std::getenv("ROPEGUARD_ASSETS");
    setenv("ROPEGUARD_ASSETS", ROPEGUARD_ASSET_ARCHIVE, 1);
    // Declared outside the block because the session is gone by the time they are checked.
    bool completed = false;
    std::vector<std::string> errors;
    std::string reading;
    {
        testing_support::TempDir data;
        LevelSession session(data.Path(), 0);
        reading = runtime::FileSystem::AssetsRoot();
        EXPECT_EQ(runtime::FileSystem::AssetFolder(), "");
        session.UseScript(SourceText("tests/levels/level_0.win"), "level 0");
        session.Begin();
        session.RunUntilLevelEnds(20.0);
        completed = session.Logged("ProgressionStatus: Completed");
        errors = session.Errors();
    }
    // The environment belongs to the whole process, so later tests would otherwise be pointed at
    // the archive too.
    setenv("ROPEGUARD_ASSETS", folder.c_str(), 1);
    runtime::FileSystem::SetAssetsRoot(folder);
    EXPECT_EQ(reading, ROPEGUARD_ASSET_ARCHIVE);
    EXPECT_TRUE(completed);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace levels_test
