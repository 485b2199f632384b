/*
 * Checks when coroutines resume and what ends them, and that the clock advances evenly without a
 * display. Waiter holds small routines that note times, ticks or order in its fields; the tests
 * start them, run a counted number of frames and read the fields. A headless frame lasts 1/60 s,
 * which is what turns the frame counts below into seconds.
 */
#include <gtest/gtest.h>

#include "runtime/coroutines/Coroutine.h"
#include "runtime/time/Time.h"
#include "tests/runtime/core/Recorder.h"
#include "tests/support/TestEngine.h"

using runtime::GameObject;
using runtime::Time;

namespace {

// Records the scaled and real time at which its routines resume.
class Waiter : public runtime::Component {
public:
    runtime::Coroutine Scaled(float seconds) {
        co_await runtime::WaitForSeconds{seconds};
        scaledAt = Time::GetTime();
    }
    runtime::Coroutine Real(float seconds) {
        co_await runtime::WaitForSecondsRealtime{seconds};
        realAt = Time::UnscaledTime();
    }
    // Counts once at the start, before the first wait, and then once a frame.
    runtime::Coroutine Ticks() {
        for (;;) {
            ++ticks;
            co_await runtime::NextFrame{};
        }
    }
    runtime::Coroutine Child() {
        co_await runtime::WaitForSeconds{0.1f};
        order.push_back("child");
    }
    runtime::Coroutine Parent() {
        order.push_back("parent-start");
        co_await Child();
        order.push_back("parent-end");
    }
    runtime::Coroutine Fixed() {
        co_await runtime::WaitForFixedUpdate{};
        // Asks the clock after resuming, so the flag is true only if the routine came back inside
        // a fixed step.
        fixedSeen = Time::InFixedStep();
    }
    runtime::Coroutine Throws() {
        co_await runtime::NextFrame{};
        throw std::runtime_error("boom");
    }
    // Negative means that the routine has not resumed yet.
    float scaledAt = -1.f;
    float realAt = -1.f;
    int ticks = 0;
    bool fixedSeen = false;
    std::vector<std::string> order;
};

class CoroutineTest : public ::testing::Test {
protected:
    // Runs one frame after loading, so the component is live before a test starts routines on it.
    Waiter& Make() {
        auto object = GameObject::Create("w");
        waiter = object->AddComponent<Waiter>();
        engine.Load({object});
        engine.Frames(1);
        return *waiter;
    }
    testing_support::TestEngine engine;
    std::shared_ptr<Waiter> waiter;
};

TEST_F(CoroutineTest, ScaledWaitStretchesRealWaitDoesNot) {
    Waiter& w = Make();
    float startReal = Time::UnscaledTime();
    Time::SetTimeScale(0.5f);
    w.StartCoroutine(w.Scaled(1.f));
    w.StartCoroutine(w.Real(1.f));
    // 70 frames are 1.17 s of real time but only 0.58 s at half speed, so just the real wait is
    // over. After 60 more, 2.17 s and 1.08 s have passed and the scaled wait has ended too.
    engine.Frames(70);
    EXPECT_GT(w.realAt, 0.f);
    EXPECT_NEAR(w.realAt - startReal, 1.f, 1.f / 60.f + 1e-4f);
    EXPECT_LT(w.scaledAt, 0.f);
    engine.Frames(60);
    EXPECT_GT(w.scaledAt, 0.f);
    EXPECT_NEAR(Time::UnscaledTime() - startReal, 130.f / 60.f, 1e-3f);
}

TEST_F(CoroutineTest, DisablingOrDeactivatingEndsRoutines) {
    Waiter& w = Make();
    w.StartCoroutine(w.Ticks());
    engine.Frames(3);
    int ticks = w.ticks;
    // One tick from the start itself and one from each of the three frames.
    EXPECT_EQ(ticks, 4);
    w.GetGameObject().SetActive(false);
    w.GetGameObject().SetActive(true);
    engine.Frames(3);
    EXPECT_EQ(w.ticks, ticks);
    w.StartCoroutine(w.Ticks());
    w.SetEnabled(false);
    w.SetEnabled(true);
    engine.Frames(2);
    // The extra tick is the one made at the start; disabling ended the routine before a frame
    // could add another, and enabling does not revive it.
    EXPECT_EQ(w.ticks, ticks + 1);
    EXPECT_EQ(engine.Get().Coroutines().Count(), 0u);
}

TEST_F(CoroutineTest, AwaitedRoutineRunsToItsEndFirst) {
    Waiter& w = Make();
    w.StartCoroutine(w.Parent());
    EXPECT_EQ(w.order, (std::vector<std::string>{"parent-start"}));
    // 10 frames are 0.17 s, enough for the child's wait of 0.1 s.
    engine.Frames(10);
    EXPECT_EQ(w.order, (std::vector<std::string>{"parent-start", "child", "parent-end"}));
}

// An exception ends only its own routine.
TEST_F(CoroutineTest, FixedWaitResumesInFixedStep) {
    Waiter& w = Make();
    w.StartCoroutine(w.Fixed());
    auto failing = w.StartCoroutine(w.Throws());
    // Three frames are 0.05 s, longer than one fixed step of 0.02 s. The exception is thrown
    // during these frames and must not come out of this call.
    engine.Frames(3);
    EXPECT_TRUE(w.fixedSeen);
    EXPECT_TRUE(failing.IsDone());
}

TEST_F(CoroutineTest, StartOnInactiveComponentIsRefused) {
    Waiter& w = Make();
    w.SetEnabled(false);
    auto handle = w.StartCoroutine(w.Ticks());
    EXPECT_TRUE(handle.IsDone());
    // Ticks counts before its first wait, so zero shows that the body was never entered.
    EXPECT_EQ(w.ticks, 0);
}

// Fixed steps follow the accumulator.
TEST(ClockTest, HeadlessFramesAreOneSixtieth) {
    testing_support::TestEngine engine;
    struct Counter : runtime::Component {
        void FixedUpdate() override { ++fixed; }
        int fixed = 0;
    };
    auto object = GameObject::Create("c");
    auto counter = object->AddComponent<Counter>();
    engine.Load({object});
    engine.Frames(60);
    EXPECT_NEAR(Time::GetTimeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(Time::UnscaledTimeAsDouble(), 1.0, 1e-9);
    // 50 steps in one second make a fixed step of 0.02 s.
    EXPECT_EQ(counter->fixed, 50);
    Time::SetTimeScale(0.f);
    // At time scale 0 scaled time stands still, so no further fixed step comes due.
    engine.Frames(10);
    EXPECT_NEAR(Time::GetTimeAsDouble(), 1.0, 1e-9);
    EXPECT_EQ(counter->fixed, 50);
}

}  // namespace
