/*
 * Checks how balances turn a level into a number: by a linear formula, by a curve stretched over a
 * level range, or by an explicit list of values. The curve balance reads its result through
 * AnimationCurve, so the interpolation and the treatment of NaN and infinity are tested on the
 * curve itself as well. Most tests set public fields and call GetValue; the last one fills a
 * balance from JSON instead. Clones are checked for the data they share with their source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/balance/AnimationCurve.h"
#include "engine/balance/CustomBalance.h"
#include "engine/balance/DynamicBalance.h"
#include "engine/balance/LinearBalance.h"
#include "engine/data/JsonConverter.h"
#include "engine/exceptions/ArgumentOutOfRangeException.h"

using namespace Engine;

namespace {

TEST(LinearBalance, RoundsTheProductBeforeAdding) {
    LinearBalance linear;
    linear.Coefficient = 0.1f;
    linear.InitValue = 1.f;
    // The comparison below is exact. Storing the product in a volatile float forces it to be
    // rounded here, so the expected sum cannot be fused or kept at a higher precision.
    volatile float product = 0.1f * 3.f;
    EXPECT_EQ(linear.GetValue(3), product + 1.f);
    EXPECT_FLOAT_EQ(linear.GetValue(0), 1.f);
    linear.IsTestMode = true;
    linear.TestValue = 42.f;
    EXPECT_EQ(linear.GetValue(3), 42.f);
}

// A straight line stretched by width and length.
TEST(DynamicBalance, DefaultCurveIsStretchedLine) {
    DynamicBalance dynamic;
    dynamic.Width = 10.f;
    dynamic.Length = 50.f;
    struct Case {
        int level;
        float value;
    };
    // Level 5 is half of width 10, so the curve gives 0.5 and length 50 makes it 25. Levels 20 and
    // -3 lie outside the width and take the end values.
    for (Case c : {Case{0, 0.f}, Case{5, 25.f}, Case{10, 50.f}, Case{20, 50.f}, Case{-3, 0.f}})
        EXPECT_NEAR(dynamic.GetValue(c.level), c.value, 1e-4f) << c.level;
}

TEST(AnimationCurve, HermiteBetweenKeysWithTheirTangents) {
    // Flat tangents give the smooth step 3t^2 - 2t^3.
    AnimationCurve ease({Keyframe(0.f, 0.f, 0.f, 0.f), Keyframe(2.f, 1.f, 0.f, 0.f)});
    // The keys are 2 apart, so time 0.5 is t = 0.25 and the result is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.5f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(1.f), 0.5f, 1e-6f);
    AnimationCurve three(
        {Keyframe(0.f, 0.f, 0.f, 0.f), Keyframe(1.f, 2.f, 0.f, 0.f), Keyframe(3.f, 0.f, 0.f, 0.f)});
    EXPECT_FLOAT_EQ(three.Evaluate(1.f), 2.f);
    EXPECT_NEAR(three.Evaluate(2.f), 1.f, 1e-6f);
    // An infinite out tangent holds the left key's value up to the next key, so 0.9 still gives 1.
    AnimationCurve step({Keyframe(0.f, 1.f, 0.f, INFINITY), Keyframe(1.f, 5.f, 0.f, 0.f)});
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1.f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.f), 0.f);
}

TEST(AnimationCurve, NaNAndInfinitiesAreDefined) {
    AnimationCurve line = AnimationCurve::Linear(0.f, 2.f, 1.f, 4.f);
    EXPECT_TRUE(std::isnan(line.Evaluate(NAN)));
    EXPECT_FLOAT_EQ(line.Evaluate(INFINITY), 4.f);
    EXPECT_FLOAT_EQ(line.Evaluate(-INFINITY), 2.f);
    DynamicBalance dynamic;
    dynamic.Width = 0.f;  // level 0 / 0
    EXPECT_TRUE(std::isnan(dynamic.GetValue(0)));
}

TEST(CustomBalance, ClampAndLoopByLevel) {
    CustomBalance custom;
    *custom.Values = {10.f, 20.f, 30.f};
    struct Case {
        CustomBalance::IterativeType type;
        int level;
        float value;
    };
    using T = CustomBalance::IterativeType;
    // With three values, Loop maps level 4 to index 1 (20) and level 5 to index 2 (30), while
    // Clamp stops at the last value. Level -1 gives the first value in both modes.
    for (Case c :
         {Case{T::Clamp, 5, 30.f}, Case{T::Loop, 5, 30.f}, Case{T::Clamp, 4, 30.f}, Case{T::Loop, 4, 20.f},
          Case{T::Clamp, -1, 10.f}, Case{T::Loop, -1, 10.f}, Case{T::Loop, 1, 20.f}}) {
        custom.type = c.type;
        EXPECT_EQ(custom.GetValue(c.level), c.value) << static_cast<int>(c.type) << " " << c.level;
    }
    custom.type = static_cast<T>(7);
    try {
        custom.GetValue(0);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The type 7 undefined!...");
    }
}

TEST(CustomBalance, EmptyValuesFailBeforeTestMode) {
    CustomBalance custom;
    custom.IsTestMode = true;
    try {
        custom.GetValue(0);
        FAIL();
    } catch (const Exceptions::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "The Values.Length == 0, Add number please!...");
    }
}

TEST(BalanceInfo, ClonesShareArraysAndCurvesNotFlags) {
    CustomBalance custom;
    *custom.Values = {1.f, 2.f};
    auto clone = std::static_pointer_cast<CustomBalance>(custom.Clone());
    clone->IsTestMode = true;
    EXPECT_FALSE(custom.IsTestMode);
    EXPECT_EQ(clone->Values, custom.Values);
    clone->Values->push_back(3.f);
    // Level 9 is clamped to the last element, so the original returns 3 because the clone's
    // push_back went into the shared array.
    EXPECT_EQ(custom.GetValue(9), 3.f);

    DynamicBalance dynamic;
    auto dynamicClone = std::static_pointer_cast<DynamicBalance>(dynamic.Clone());
    EXPECT_EQ(dynamicClone->Curve, dynamic.Curve);
    EXPECT_EQ(dynamicClone->Name(), "Undefined");
}

TEST(DynamicBalance, ReadsItsCurveFromAFile) {
    DynamicBalance dynamic;
    ASSERT_TRUE(utility::JsonConverter::JsonToObject(dynamic, R"({"_name": "Speed", "Width": 0, "Length": 2,
                     "Curve": {"keys": [{"time": 1, "value": 3, "inTangent": 0, "outTangent": 0},
                                        {"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}]}})"));
    EXPECT_EQ(dynamic.Name(), "Speed");
    // A zero width is raised to the editor's minimum; the keys are put in time order.
    EXPECT_GT(dynamic.Width, 0.f);
    EXPECT_FLOAT_EQ(dynamic.Curve->Keys().front().time, 0.f);
    // Level 0 over the tiny width is still time 0, where the curve holds 1; length 2 doubles it.
    EXPECT_FLOAT_EQ(dynamic.GetValue(0), 2.f);
}

}  // namespace
