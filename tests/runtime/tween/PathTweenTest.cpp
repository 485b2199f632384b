/*
 * Plays path tweens on a test engine and checks where the target goes, which way it faces and when
 * completion fires; curves and easing functions are also checked directly, without an engine. The
 * engine tests follow one pattern: start a tween on a transform, step whole frames, then compare
 * the position and a counter raised by the completion callback. Frame counts stand for time at 60
 * frames a second, so 30 frames are half a second. The last test starts its tween from inside
 * another subsystem's frame phase, to cover creation of the tween manager while a frame is
 * running.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "runtime/app/Subsystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Object.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/PathCurve.h"
#include "runtime/tween/PathTween.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/Tweens.h"
#include "tests/support/FreshTransform.h"
#include "tests/support/TestEngine.h"

using runtime::GameObject;
using runtime::PathMode;
using runtime::PathType;
using runtime::Tweens;

namespace {

// The step that the expectations assume for one engine frame. It is not passed to the engine, so
// it has to match the step the test engine uses.
constexpr float kFrame = 1.f / 60.f;

class PathTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = GameObject::Create("Runner");
        engine.Load({runner});
    }
    runtime::Transform& T() { return runner->GetTransform(); }

    testing_support::TestEngine engine;
    std::shared_ptr<GameObject> runner;
};

// A tween moves the parent; what it carries reads its new place every frame.
TEST_F(PathTweenTest, CarriedChildFollowsEveryFrame) {
    auto rider = GameObject::Create("Rider");
    rider->SetParent(runner.get(), false);
    rider->GetTransform().SetLocalPosition({0, 1, 0.5f});
    Tweens::Path(T(), {{0, 0, 10}, {10, 0, 10}}, 1.f, PathType::Linear, PathMode::Full3D, 10)->SetLookAt(0.1f);
    // Checking after each frame catches a child pose that lags for a single frame, which a check
    // at the end would miss.
    for (int frame = 0; frame < 40; ++frame) {
        engine.Frames(1);
        testing_support::ExpectFresh(*rider, "frame " + std::to_string(frame));
    }
    // The first leg runs along z, so an x beyond 3 shows that the runner has turned the corner and
    // taken the rider along.
    EXPECT_GT(rider->GetTransform().GetPosition().x, 3.f);
}

// The runner's case: three straight legs of 10 units at 6 units per second.
TEST_F(PathTweenTest, LinearPathOnTimeSteadyFacingAhead) {
    // The path starts where the runner stands, at the origin, so three way-points make three legs:
    // along +z, then +x, then -z.
    std::vector<glm::vec3> points{{0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    const float length = 30.f;
    const float speed = 6.f;
    int completed = 0;
    auto tween = Tweens::Path(T(), points, length / speed, PathType::Linear, PathMode::Full3D, 10);
    tween->SetOptions(false).SetLookAt(0.1f);
    tween->SetEase(runtime::Ease::Linear).SetLoops(0).OnComplete([&] { ++completed; });

    // 30 units at 6 per second take 5 s, or 300 frames. Rounding matters because the float
    // quotient may fall just below 300, and a plain cast would then drop a frame.
    const int frames = static_cast<int>(std::lround(length / speed / kFrame));
    glm::vec3 previous = T().GetPosition();
    float travelled = 0.f;
    for (int frame = 1; frame <= frames; ++frame) {
        engine.Frames(1);
        glm::vec3 now = T().GetPosition();
        float step = glm::distance(previous, now);
        travelled += step;
        // Steps over a corner cut it, so only steps within one leg are exactly speed * frame time.
        bool nearCorner = std::fmod(travelled + 0.2f, 10.f) < 0.4f;
        // The skipped window reaches 0.2 units to either side of a corner. At 9.9 travelled,
        // fmod(10.1, 10) is 0.1 and the step is skipped; at 5.0 the result is 5.2 and the step
        // must measure 0.1 units.
        if (!nearCorner) {
            EXPECT_NEAR(step, speed * kFrame, 1e-3f) << "frame " << frame;
        }
        float along = speed * kFrame * static_cast<float>(frame);
        // Facing: well inside a leg the runner looks straight along it.
        float inLeg = std::fmod(along, 10.f);
        // A runner that looks ahead begins to turn before the corner, so the last 4 units of a leg
        // are left out but only the first one.
        if (inLeg > 1.f && inLeg < 6.f) {
            // At frame 130, along is 13: the second leg, 3 units in, so the runner must face +x. A
            // dot product above 0.999 allows roughly 2.5 degrees of error.
            glm::vec3 legDirection = along < 10.f ? glm::vec3(0, 0, 1) : along < 20.f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, -1);
            EXPECT_GT(glm::dot(T().Forward(), legDirection), 0.999f) << "frame " << frame;
        }
        // The last frame is exempt because completion is due in it.
        if (frame < frames) {
            EXPECT_EQ(completed, 0) << "completed early at frame " << frame;
        }
        previous = now;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(glm::distance(T().GetPosition(), glm::vec3(10, 0, 0)), 0.f, 1e-4f);
    EXPECT_FALSE(tween->IsActive()) << "auto-killed on completion";
    // Half a second more shows that the callback does not repeat and that the manager no longer
    // counts the tween.
    engine.Frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.Get().GetSubsystem<runtime::TweenManager>()->ActiveCount(), 0u);
}

TEST_F(PathTweenTest, KilledTweenStopsAndFiresNothing) {
    int completed = 0;
    auto tween = Tweens::Path(T(), {{0, 0, 10}}, 1.f);
    tween->OnComplete([&] { ++completed; });
    engine.Frames(20);
    glm::vec3 stoppedAt = T().GetPosition();
    EXPECT_GT(stoppedAt.z, 0.f);
    tween->Kill();
    engine.Frames(120);
    EXPECT_EQ(completed, 0);
    // Compared exactly, without a tolerance: after Kill nothing may move the runner at all.
    EXPECT_EQ(T().GetPosition(), stoppedAt);
    EXPECT_FALSE(tween->IsActive());
    // Both calls must do nothing on a dead tween; Complete in particular must not fire the
    // callback late.
    tween->Kill();
    tween->Complete();
    EXPECT_EQ(completed, 0) << "a killed tween can no longer complete";
}

TEST_F(PathTweenTest, ZeroLengthOrDurationEndsAtOnce) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        float duration;
        glm::vec3 end;
    };
    // Four ways to have nothing to play: neither distance nor time, distance without time, time
    // without distance, and no points.
    const std::vector<Case> cases{
        {"single way-point where the runner stands, duration 0", {{0, 0, 0}}, 0.f, {0, 0, 0}},
        {"single way-point elsewhere, duration 0", {{0, 0, 5}}, 0.f, {0, 0, 5}},
        {"zero-length path with a duration", {{0, 0, 0}}, 3.f, {0, 0, 0}},
        {"no way-points at all", {}, 0.f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Paths start at the current position, and the second case leaves the runner at z = 5, so
        // the start has to be reset.
        T().SetPosition({0, 0, 0});
        int completed = 0;
        auto tween = Tweens::Path(T(), c.points, c.duration);
        // Endless looping is asked for on purpose: a path with nothing to play must still complete
        // once, instead of restarting forever or firing again in later frames.
        tween->SetLoops(-1).OnComplete([&] { ++completed; });
        engine.Frames(1);
        EXPECT_EQ(completed, 1) << c.name;
        EXPECT_NEAR(glm::distance(T().GetPosition(), c.end), 0.f, 1e-5f) << c.name;
        engine.Frames(5);
        EXPECT_EQ(completed, 1) << c.name;
    }
}

TEST_F(PathTweenTest, LoopsAndClosedPaths) {
    int completed = 0;
    // Two plays of a 1 s path: complete after 2 s, not after 1 s.
    auto twice = Tweens::Path(T(), {{0, 0, 6}}, 1.f);
    twice->SetLoops(2).OnComplete([&] { ++completed; });
    // 61 frames are one full play plus one frame of the second, so the runner is just past the
    // start again. The 59 frames further down bring the total to 120, which is 2 s.
    engine.Frames(61);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(T().GetPosition().z, 1.f) << "a restart loop begins again at the start";
    engine.Frames(59);
    EXPECT_EQ(completed, 1);

    // A closed path ends where it began.
    T().SetPosition({0, 0, 0});
    auto closed = Tweens::Path(T(), {{0, 0, 5}, {5, 0, 5}}, 1.f);
    // Closing comes after creation, so the curve must take in the extra leg from (5, 0, 5) back to
    // the origin, which is sqrt(50) long.
    closed->SetOptions(true);
    EXPECT_NEAR(closed->Curve().Length(), 5.f + 5.f + std::sqrt(50.f), 1e-4f);
    engine.Frames(30);
    EXPECT_GT(glm::length(T().GetPosition()), 1.f);
    engine.Frames(30);
    EXPECT_NEAR(glm::length(T().GetPosition()), 0.f, 1e-4f);

    // Endless loops never complete and stop when killed.
    int endlessCompleted = 0;
    auto endless = Tweens::Path(T(), {{0, 0, 3}}, 0.5f);
    endless->SetLoops(-1).OnComplete([&] { ++endlessCompleted; });
    // 300 frames are 5 s, enough for ten plays of 0.5 s.
    engine.Frames(300);
    EXPECT_EQ(endlessCompleted, 0);
    EXPECT_TRUE(endless->IsPlaying());
    endless->Kill();
    engine.Frames(1);
    EXPECT_EQ(endlessCompleted, 0);
}

TEST_F(PathTweenTest, DestroyedTargetEndsTheTweenQuietly) {
    int completed = 0;
    auto tween = Tweens::Path(T(), {{0, 0, 10}}, 1.f);
    tween->OnComplete([&] { ++completed; });
    engine.Frames(5);
    // The fixture's shared_ptr keeps the object in memory after Destroy, so the tween cannot rely
    // on the last reference going away to learn that its target is gone.
    runtime::Object::Destroy(runner.get());
    engine.Frames(120);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(PathTweenTest, CompletionMayStartAnotherTween) {
    std::shared_ptr<runtime::PathTween> second;
    int secondCompleted = 0;
    auto first = Tweens::Path(T(), {{0, 0, 1}}, 0.1f);
    // Creates a tween from inside the completion of another, so the manager must accept a new one
    // while it is busy with the old. The second path starts at (0, 0, 1), where the first ended.
    first->OnComplete([&] {
        second = Tweens::Path(T(), {{1, 0, 1}}, 0.1f);
        second->OnComplete([&] { ++secondCompleted; });
    });
    // Each tween lasts 6 frames, so 30 leave ample room for both.
    engine.Frames(30);
    ASSERT_TRUE(second);
    EXPECT_EQ(secondCompleted, 1);
    EXPECT_NEAR(glm::distance(T().GetPosition(), glm::vec3(1, 0, 1)), 0.f, 1e-4f);
}

TEST(PathCurveTest, CurvesPassThroughTheirPoints) {
    std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 2, 8}};
    runtime::PathCurve linear(points, PathType::Linear, false, 10);
    EXPECT_NEAR(linear.Length(), 4.f + 4.f + std::sqrt(20.f), 1e-4f);
    // Distance 6 uses up the 4 units of the first leg and goes 2 into the second, which gives (2,
    // 0, 4).
    EXPECT_NEAR(glm::distance(linear.PointAtDistance(6.f), glm::vec3(2, 0, 4)), 0.f, 1e-5f);

    runtime::PathCurve smooth(points, PathType::CatmullRom, false, 10);
    // A curve through the same points cannot be shorter than the straight legs between them; the
    // margin only absorbs rounding.
    EXPECT_GE(smooth.Length(), linear.Length() - 1e-4f);
    for (const auto& p : points) {
        float best = 1e9f;
        for (const auto& s : smooth.Samples()) best = std::min(best, glm::distance(s, p));
        EXPECT_LT(best, 1e-4f) << "Catmull-Rom passes through each way-point";
    }
    // Three segments of ten steps, plus the shared start point, make 31.
    EXPECT_EQ(smooth.Samples().size(), 31u) << "resolution 10 gives ten samples per segment";

    // Bezier: start, two controls, end. A symmetric arch peaks at three quarters of the controls' height.
    runtime::PathCurve bezier({{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}, PathType::CubicBezier, false, 20);
    // At t = 0.5 the two controls weigh 0.375 each, so y is 4 * 0.75 = 3. The resolution of 20 is
    // even, which lets the midpoint be a sample.
    float peak = 0.f;
    for (const auto& s : bezier.Samples()) peak = std::max(peak, s.y);
    EXPECT_NEAR(peak, 3.f, 1e-3f);
    EXPECT_NEAR(glm::distance(bezier.Samples().back(), glm::vec3(4, 0, 0)), 0.f, 1e-5f);
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    using runtime::Ease;
    // Walks the enum by number, so an ease is covered only if its value lies between Linear and
    // InOutFlash, and the values in between must have no gaps.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutFlash); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(runtime::EvaluateEase(ease, 0.f), 0.f) << e;
        EXPECT_FLOAT_EQ(runtime::EvaluateEase(ease, 1.f), 1.f) << e;
        EXPECT_TRUE(std::isfinite(runtime::EvaluateEase(ease, 0.37f))) << e;
    }
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Points worked out by hand: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutBounce first
    // touches 1 at t = 1 / 2.75.
    const std::vector<Case> cases{
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutFlash, 0.5f, 0.5f},   {Ease::OutBounce, 1.f / 2.75f, 1.f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(runtime::EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
    // The flash ease swings back at least once on its way.
    float previous = 0.f;
    bool wentBack = false;
    for (int i = 1; i <= 100; ++i) {
        float v = runtime::EvaluateEase(Ease::InOutFlash, static_cast<float>(i) / 100.f);
        wentBack = wentBack || v < previous;
        previous = v;
    }
    EXPECT_TRUE(wentBack);
    runtime::Ease parsed;
    EXPECT_TRUE(runtime::ParseEase("InOutFlash", parsed));
    EXPECT_EQ(parsed, Ease::InOutFlash);
    EXPECT_FALSE(runtime::ParseEase("Sideways", parsed));
}

}  // namespace

namespace {

// Starts the first tween of the engine from inside a frame phase of another subsystem, the way a
// start button's tap starts the runner.
class TapStartsTween final : public runtime::Subsystem {
public:
    explicit TapStartsTween(runtime::Transform& target) : m_Target(target) {}
    void DispatchPointer() override {
        // The phase runs in later frames too; without this guard each of them would start another
        // tween.
        if (tween) return;
        // With a duration of 0 the tween can complete in the frame that creates it, which is what
        // the test looks for.
        tween = Tweens::Path(m_Target, {{0, 0, 1}}, 0.f);
        tween->OnComplete([this] { ++completed; });
    }
    std::shared_ptr<runtime::PathTween> tween;
    int completed = 0;

private:
    runtime::Transform& m_Target;
};

// Does nothing; it only fills up the engine's subsystem list.
class Idle final : public runtime::Subsystem {};

// No tween exists beforehand, so the tap makes the engine gain a manager while it is walking its
// subsystems. A walk that held iterators or references into the list would break when the list
// moves.
TEST(TweenManagerTest, FirstTweenInAnotherSubsystemPhase) {
    testing_support::TestEngine engine;
    auto runner = GameObject::Create("Runner");
    engine.Load({runner});
    auto tap = std::make_shared<TapStartsTween>(runner->GetTransform());
    engine.Get().AddSubsystem(tap);
    // Enough subsystems that adding one more moves the list.
    while (engine.Get().Subsystems().size() < 8) engine.Get().AddSubsystem(std::make_shared<Idle>());
    engine.Frames(1);
    ASSERT_TRUE(tap->tween);
    EXPECT_EQ(tap->completed, 1) << "the new manager already plays in the same frame";
    engine.Frames(2);
    EXPECT_EQ(tap->completed, 1);
    EXPECT_NEAR(runner->GetTransform().GetPosition().z, 1.f, 1e-5f);
}

}  // namespace
