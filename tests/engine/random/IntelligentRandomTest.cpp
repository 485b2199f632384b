/*
 * Tests weighted picks, picks from ranges, a symmetric float draw and picks without repeats.
 * Random numbers come from replaceable draw functions: tests that need an exact result pin them,
 * and the others seed the engine's generator and check ranges or proportions over many rounds. The
 * draw functions are shared by the whole class, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/exceptions/ArgumentException.h"
#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "engine/random/IntelligentRandom.h"
#include "runtime/time/Random.h"

using namespace Engine::Random;

namespace {

class IntelligentRandomTest : public ::testing::Test {
protected:
    // Without this a pinned draw would carry over into the next test.
    void TearDown() override { IntelligentRandom::ResetDraws(); }
    // Every integer draw returns draw.
    void Pin(int draw) {
        // The second function supplies unit floats. It stays null because the tests that pin
        // integers do not draw floats.
        IntelligentRandom::SetDraws({[draw](int, int) { return draw; }, nullptr});
    }
};

TEST_F(IntelligentRandomTest, CustomRandomByDrawValue) {
    const std::vector<DataRandom> split{{7, 30.f}, {9, 70.f}};
    const std::vector<DataRandom> whole{{5, 100.f}};
    const std::vector<DataRandom> half{{1, 20.f}, {2, 30.f}};
    struct Case {
        const std::vector<DataRandom>* entries;
        int draw;
        int value;  // -1: fails
    };
    // An entry wins when the draw is below the running sum of percentages. In split, 0 to 29 gives
    // 7 and 30 to 99 gives 9. In half the sum ends at 50, so 49 still gives 2 while 50 and above
    // match nothing and fail.
    const Case cases[] = {{&split, 0, 7}, {&split, 29, 7}, {&split, 30, 9}, {&split, 99, 9},
                          {&whole, 0, 5}, {&whole, 99, 5}, {&half, 0, 1},   {&half, 20, 2},
                          {&half, 49, 2}, {&half, 50, -1}, {&half, 99, -1}};
    for (const Case& c : cases) {
        Pin(c.draw);
        if (c.value < 0) {
            // Written out instead of using EXPECT_THROW because the message is checked too;
            // ADD_FAILURE catches the case where nothing is thrown.
            try {
                IntelligentRandom::CustomRandom(*c.entries);
                ADD_FAILURE() << "draw " << c.draw;
            } catch (const Engine::Exceptions::ArgumentException& error) {
                EXPECT_STREQ(error.what(),
                             "The data random is not right, please give total 100 right percents");
            }
        } else {
            EXPECT_EQ(IntelligentRandom::CustomRandom(*c.entries), c.value) << "draw " << c.draw;
        }
    }
    // Even the lowest draw finds no entry in an empty list.
    Pin(0);
    EXPECT_THROW(IntelligentRandom::CustomRandom({}), Engine::Exceptions::ArgumentException);
}

TEST_F(IntelligentRandomTest, EngineGeneratorDrawsInRange) {
    // Nothing is pinned here, and the fixed seed makes the run repeatable. With 2000 even draws,
    // missing one of the two values is practically impossible.
    runtime::Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int value = IntelligentRandom::CustomRandom({{3, 50.f}, {4, 50.f}});
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4}));
}

TEST_F(IntelligentRandomTest, WithFieldPicksRangesEvenly) {
    runtime::Random::InitState(11);
    // The upper bound is exclusive, so the first range holds just 0 and the second holds ten
    // values. Zeros in half the draws show that a range is picked first; an even pick over all
    // eleven values would give about 0.09.
    const std::vector<RandomFieldInfo> ranges{{0, 1}, {10, 20}};
    int zeros = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        int value = IntelligentRandom::GetRandomWithField(ranges);
        ASSERT_TRUE(value == 0 || (value >= 10 && value < 20)) << value;
        zeros += value == 0;
    }
    EXPECT_NEAR(zeros / double(draws), 0.5, 0.05);
    // Equal bounds make an empty range, which returns the bound itself.
    EXPECT_EQ(RandomFieldInfo(4, 4).GetRandomValue(), 4);
}

TEST_F(IntelligentRandomTest, ParabolaSpansPlusMinusValue) {
    for (float unit : {0.f, 0.5f, 1.f}) {
        IntelligentRandom::SetDraws({nullptr, [unit] { return unit; }});
        // A unit draw of 0, 0.5 or 1 gives -3, 0 or 3, so the argument is the reach to each side
        // of zero.
        EXPECT_FLOAT_EQ(IntelligentRandom::RandomParabola(3.f), (unit - 0.5f) * 6.f);
        EXPECT_EQ(IntelligentRandom::RandomParabola(0.f), 0.f);
    }
}

TEST_F(IntelligentRandomTest, GetRandomsNotRepeatedBounds) {
    const std::vector<int> values{10, 20, 30};
    runtime::Random::InitState(3);
    for (int round = 0; round < 50; ++round) {
        auto picked = IntelligentRandom::GetRandomsNotRepeated(values, 2);
        ASSERT_EQ(picked.size(), 2u);
        // The source values are all different, so equal results would mean one position was picked
        // twice.
        EXPECT_NE(picked[0], picked[1]);
    }
    EXPECT_TRUE(IntelligentRandom::GetRandomsNotRepeated(values, 0).empty());
    // Asking for as many values as the list holds is refused: the count must stay below the size.
    EXPECT_THROW(IntelligentRandom::GetRandomsNotRepeated(values, 3),
                 Engine::Exceptions::ArgumentOutOfRangeException);
    EXPECT_THROW(IntelligentRandom::GetRandomsNotRepeated(values, -1),
                 Engine::Exceptions::ArgumentOutOfRangeException);
    const std::vector<int>* missing = nullptr;
    EXPECT_THROW(IntelligentRandom::GetRandomsNotRepeated(missing, 1),
                 Engine::Exceptions::ArgumentNullException);
    // Pinned draws take position 0 of the shrinking list each time.
    Pin(0);
    // Taking position 0 of {10, 20, 30} gives 10, and position 0 of the remaining {20, 30} gives
    // 20.
    EXPECT_EQ(IntelligentRandom::GetRandomsNotRepeated(values, 2), (std::vector<int>{10, 20}));
}

}  // namespace
