/*
 * Checks how the random seed shows in what a player gets, by launching the whole game as a child
 * process. RandomSkin makes one launch and gathers its exit state, log and saved store into a
 * Grant. The test first launches without a seed until two grants differ, then launches twice with
 * one seed and expects equal results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "runtime/save/SaveFiles.h"
#include "tests/hardening/ChildProcess.h"
#include "tests/support/TestEngine.h"

namespace hardening_test {
namespace {

namespace fs = std::filesystem;

// One headless launch on a fresh data folder that opens the store and presses RANDOM SKIN once;
// the granted skin and the seed line of the log.
struct Grant {
    int selected = -1;
    std::string seedLine;
    std::string log;
    std::string store;
    std::string problem;
};

Grant RandomSkin(const std::vector<std::string>& extra) {
    testing_support::TempDir temp;
    fs::path script = temp.Path() / "random.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the child starts.
    std::ofstream(script) << "0.5 tap-ui StoreButton\n1.0 tap-ui RandomBuyButton\n";
    std::vector<std::string> args{"--headless", "--seconds", "7", "--assets", AssetsDir(), "--data-dir",
                                  (temp.Path() / "data").string(), "--input", script.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    ChildResult run = RunChild(RopeguardExe(), args);
    Grant grant;
    if (run.exitCode != 0) grant.problem = "exit " + std::to_string(run.exitCode) + ": " + run.err;
    size_t at = run.err.find("Random seed ");
    // The line runs from the match up to its newline; with no newline the count is huge and substr
    // stops at the end of the text.
    if (at != std::string::npos) grant.seedLine = run.err.substr(at, run.err.find('\n', at) - at);
    const fs::path store = temp.Path() / "data" / "data" / "skins.json";
    grant.selected = runtime::SaveFiles::LoadInt("Selected", store.string(), -1);
    std::ifstream saved(store);
    grant.store.assign(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>());
    grant.log = run.err;
    return grant;
}

TEST(Seeding, LaunchesDifferUnlessASeedIsGiven) {
    // Five skins are for sale: eight unseeded launches all granting the same one would happen
    // about once in 80000 runs of this test.
    std::set<int> granted;
    std::set<std::string> seeds;
    int runs = 0;
    // Stops at the second distinct skin: grants 3, 3, 1 end it with runs at 3. Only eight equal
    // grants, 1 in 5^7 = 78125, reach the limit.
    for (; runs < 8 && granted.size() < 2; ++runs) {
        Grant grant = RandomSkin({});
        ASSERT_EQ(grant.problem, "");
        ASSERT_GT(grant.selected, 0) << "a skin for sale was granted";
        ASSERT_NE(grant.seedLine, "") << "the seed is logged";
        granted.insert(grant.selected);
        seeds.insert(grant.seedLine);
    }
    EXPECT_GE(granted.size(), 2u) << "every launch granted the same first random skin";
    EXPECT_EQ(seeds.size(), static_cast<size_t>(runs)) << "each launch drew its own seed";

    Grant first = RandomSkin({"--seed", "4242"});
    Grant again = RandomSkin({"--seed", "4242"});
    ASSERT_EQ(first.problem, "");
    // rfind from position 0 matches only at the start, and the space after 4242 keeps a longer
    // number from passing.
    EXPECT_EQ(first.seedLine.rfind("Random seed 4242 ", 0), 0u) << first.seedLine;
    EXPECT_GT(first.selected, 0);
    EXPECT_EQ(again.selected, first.selected) << "a given seed replays the run";
    EXPECT_EQ(again.store, first.store);
    // Both launches have their own temporary folder, so a folder path or clock time in the log
    // would break this equality.
    EXPECT_EQ(again.log, first.log);
}

}  // namespace
}  // namespace hardening_test
