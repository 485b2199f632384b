/*
 * Runs a delayed action as a coroutine under a frame-driven test engine and checks that it fires
 * once, in scaled time, and that the constructor itself refuses a null action.
 */
#include <gtest/gtest.h>

#include "apps/events/SynchronizeInfo.h"
#include "apps/exceptions/ArgumentNullException.h"
#include "runtime/coroutines/Coroutine.h"
#include "runtime/time/Time.h"
#include "tests/support/TestEngine.h"

namespace apps_test {
namespace {

class Host : public runtime::Component {};

TEST(SynchronizeInfoTest, RunsActionOnceAfterDelayOnCopy) {
    testing_support::TestEngine engine;
    auto object = runtime::GameObject::Create("Host");
    auto host = object->AddComponent<Host>();
    engine.Load({object});
    engine.Frames(6);

    int runs = 0;
    apps::SynchronizeInfo info([&] { ++runs; }, 0.5f);
    EXPECT_FLOAT_EQ(info.TimePassed(), 0.f);
    host->StartCoroutine(info.Routine());
    // Half a second of scaled time is 30 frames; slowed time stretches the wait.
    runtime::Time::SetTimeScale(0.5f);
    // Thirty frames at half scale pass 0.25 s of the 0.5 s; the next twenty at full scale add
    // about 0.33 s, so the total of 0.58 s is past the delay.
    engine.Frames(30);
    EXPECT_EQ(runs, 0);
    runtime::Time::SetTimeScale(1.f);
    engine.Frames(20);
    EXPECT_EQ(runs, 1);
    engine.Frames(60);
    EXPECT_EQ(runs, 1);
    // The coroutine works on its own copy, so the flag on info stays false while its remaining
    // time has run below zero.
    EXPECT_FALSE(info.IsCompleted);
    EXPECT_LT(info.TimeToFinish(), 0.f);
}

TEST(SynchronizeInfoTest, RefusesAnAbsentAction) {
    try {
        apps::SynchronizeInfo info(nullptr, 1.f);
        FAIL() << "expected ArgumentNullException";
    } catch (const apps::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "The action has a null value!...");
    }
}

}  // namespace
}  // namespace apps_test
