/*
 * Checks how level data moves through a group of levels: in order at first, then by random picks,
 * with the position saved as it goes. The tests change a settings object, have WokenData build
 * ready level data over it, and then complete levels or ask for a random pick directly. Draws come
 * from IntelligentRandom, whose draw functions are shared static state. A test can swap in a
 * recording draw to see the exact ranges requested, and the fixture puts the normal draws back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/exceptions/NullReferenceException.h"
#include "engine/random/IntelligentRandom.h"
#include "tests/game/GameFixture.h"

using Engine::Random::IntelligentRandom;
using game_test::Settings;
using game_test::WokenData;

namespace {

class LevelsDataTest : public game_test::GameTest {
protected:
    // The recording draw captures this fixture, so it must be removed before the fixture's memory
    // goes away; otherwise a later test's draw would write into a dead object.
    ~LevelsDataTest() override { IntelligentRandom::ResetDraws(); }

    // Pins every integer draw to its lowest value and records the ranges asked for.
    void RecordDraws() {
        IntelligentRandom::Draws draws;
        draws.range = [this](int min, int max) {
            asked.emplace_back(min, max);
            return min;
        };
        IntelligentRandom::SetDraws(draws);
    }

    // Each pair is (min, max) with max exclusive, so (4, 5) can yield only 4.
    std::vector<std::pair<int, int>> asked;
};

TEST_F(LevelsDataTest, FiveInOrderThenRandomAndSaved) {
    UseGroup(5);
    auto settings = Settings();
    auto data = WokenData(settings);
    EXPECT_EQ(data->idLevel(), 0);
    EXPECT_EQ(data->playerLevel(), 1);
    EXPECT_FALSE(data->isRandom());
    for (int completed = 1; completed <= 4; ++completed) {
        data->LevelCompleted();
        EXPECT_EQ(data->idLevel(), completed);
        EXPECT_EQ(data->playerLevel(), completed + 1);
        EXPECT_FALSE(data->isRandom());
    }
    // The fifth win ends the ordered run. Index 4 was just played and may not repeat at once, so
    // the pick has to be below 4.
    data->LevelCompleted();
    EXPECT_TRUE(data->isRandom());
    EXPECT_GE(data->idLevel(), 0);
    EXPECT_LT(data->idLevel(), 4);
    EXPECT_EQ(data->playerLevel(), 6);

    for (int i = 0; i < 20; ++i) {
        int last = data->idLevel();
        data->LevelCompleted();
        EXPECT_NE(data->idLevel(), last);
        EXPECT_GE(data->idLevel(), 0);
        EXPECT_LT(data->idLevel(), 5);
    }
    // Five wins took the player level from 1 to 6, and the twenty in the loop bring it to 26;
    // random picks do not slow the count.
    EXPECT_EQ(data->playerLevel(), 26);

    // A second object over new settings stands for a restart, so what it reports must come from
    // the save.
    auto restarted = WokenData(Settings());
    EXPECT_EQ(restarted->playerLevel(), 26);
    EXPECT_EQ(restarted->idLevel(), data->idLevel());
    EXPECT_TRUE(restarted->isRandom());
}

TEST_F(LevelsDataTest, RandomPoolSkipsOpeningAndLast) {
    struct Case {
        int start, total, last;
        std::vector<std::pair<int, int>> ranges;
    };
    // With start 2 of 5 and last 3, levels 2 and 4 remain, hence the two ranges (2, 3) and (4, 5).
    // When last is at or below the start, the pool begins one past the start: last 1 and last 2
    // both give (3, 5). A start of 7 is pulled back to 3 and a start of -3 is raised to 0 before
    // that rule applies.
    const std::vector<Case> cases = {
        {2, 5, 4, {{2, 4}}},
        {2, 5, 3, {{2, 3}, {4, 5}}},
        {2, 5, 1, {{3, 5}}},
        {2, 5, 2, {{3, 5}}},
        // A pool start beyond T - 2 is kept inside the group.
        {7, 5, 4, {{3, 4}}},
        {7, 5, 1, {{4, 5}}},
        {-3, 5, 0, {{1, 5}}},
        {0, 2, 1, {{0, 1}}},
    };
    for (const Case& c : cases) {
        auto settings = Settings();
        settings->startRandomLevel = c.start;
        auto data = WokenData(settings);
        // Cleared after waking, because from the second case on the recorder is already installed
        // and would keep draws made during waking.
        asked.clear();
        RecordDraws();
        int picked = data->GetRandomLevelID(c.last, c.total);
        // The first draw picks a range by index and the second a level inside it. The first is
        // made even with a single range, as (0, 1).
        ASSERT_EQ(asked.size(), 2u) << "start " << c.start << " last " << c.last;
        EXPECT_EQ(asked[0], std::make_pair(0, static_cast<int>(c.ranges.size())));
        EXPECT_EQ(asked[1], c.ranges[0]) << "start " << c.start << " last " << c.last;
        EXPECT_EQ(picked, c.ranges[0].first);
        EXPECT_GE(picked, 0);
        EXPECT_LT(picked, c.total);
    }
    // With one level or none there is nothing to choose, so the answer is 0 and no draw is made.
    asked.clear();
    EXPECT_EQ(WokenData(Settings())->GetRandomLevelID(0, 1), 0);
    EXPECT_EQ(WokenData(Settings())->GetRandomLevelID(3, 0), 0);
    EXPECT_TRUE(asked.empty());
}

TEST_F(LevelsDataTest, TwoRangesAreChosenWithEqualChance) {
    auto settings = Settings();
    settings->startRandomLevel = 2;
    auto data = WokenData(settings);
    int low = 0, high = 0;
    // Real draws are used here. Each side expects about 1000 of the 2000 picks with a standard
    // deviation near 22, so a bound of 850 fails on a real bias and hardly ever by chance.
    for (int i = 0; i < 2000; ++i) {
        int picked = data->GetRandomLevelID(3, 5);
        ASSERT_TRUE(picked == 2 || picked == 4) << picked;
        (picked == 2 ? low : high)++;
    }
    EXPECT_GT(low, 850);
    EXPECT_GT(high, 850);
}

TEST_F(LevelsDataTest, AOneLevelGroupAlwaysReplaysItsLevel) {
    UseGroup(1);
    auto data = WokenData(Settings());
    // The rule against repeating the last level has to give way here, as index 0 is the only one
    // there is.
    data->LevelCompleted();
    EXPECT_TRUE(data->isRandom());
    EXPECT_EQ(data->idLevel(), 0);
    data->LevelCompleted();
    EXPECT_EQ(data->idLevel(), 0);
    EXPECT_EQ(data->playerLevel(), 3);
}

// A win at the largest player level keeps it there instead of wrapping to a negative level.
TEST_F(LevelsDataTest, PlayerLevelStopsAtTheLargestInt) {
    UseGroup(5);
    auto settings = Settings();
    settings->playerLevel.value(2147483647);
    auto data = WokenData(settings);
    data->LevelCompleted();
    EXPECT_EQ(data->playerLevel(), 2147483647);
    EXPECT_EQ(WokenData(Settings())->playerLevel(), 2147483647) << "as saved";
}

// The saved index still advances.
TEST_F(LevelsDataTest, TestingModeKeepsShowingTestLevel) {
    UseGroup(5);
    auto settings = Settings();
    settings->isTestingMode = true;
    settings->indexTestLevel = 3;
    auto data = WokenData(settings);
    EXPECT_EQ(data->idLevel(), 3);
    data->LevelCompleted();
    data->LevelCompleted();
    EXPECT_EQ(data->idLevel(), 3);
    // Two wins move the stored index from 0 to 2 while idLevel() on the data keeps answering with
    // the test index 3.
    EXPECT_EQ(settings->idLevel.value(), 2);
    EXPECT_EQ(data->playerLevel(), 3);

    // Having settings is not enough: data that was not woken throws when read.
    Main::Level::LevelsData asleep;
    asleep.m_LevelsSettings = settings;
    EXPECT_THROW(asleep.playerLevel(), Engine::Exceptions::NullReferenceException);
}

}  // namespace
