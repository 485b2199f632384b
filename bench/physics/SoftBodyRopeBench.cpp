// The other candidate for the ropes: Bullet's own soft-body ropes on the same reference level, for
// the comparison that chose the solver. Reports the step time and how far the ropes stretch (or
// blow up) when their kinematic anchors are sent 10 units at 60 units per second.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/physics/ReferenceLevel.h"
#include "bench/physics/SoftBodyLevel.h"

namespace {

using physics_bench::Level;
using physics_bench::SoftLevel;

void SoftBodyReferenceStep(benchmark::State& state) {
    SoftLevel level(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) level.Step();
    level.contacts = 0;
    for (auto _ : state) level.Step();
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(level.contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SoftBodyReferenceStep)->Arg(6)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Every anchor sent 10 units along x at 60 units per second, then left to settle for 2 seconds.
void SoftBodyFastAnchor(benchmark::State& state) {
    float worst = 0.f, settled = 0.f, deepest = 0.f;
    for (auto _ : state) {
        SoftLevel level(6);
        for (int i = 0; i < 50; ++i) level.Step(false);
        for (int i = 0; i < 9; ++i) {
            for (btRigidBody* anchor : level.anchors)
                SoftLevel::Move(*anchor, level.At(*anchor) + btVector3(std::min(1.2f, 10.f - 1.2f * i), 0, 0));
            level.Step(false);
            worst = std::max(worst, level.Stretch());
            deepest = std::max(deepest, level.Depth());
        }
        for (int i = 0; i < 100; ++i) level.Step(false);
        settled = level.Stretch();
    }
    state.counters["max stretch"] = worst;
    state.counters["settled stretch"] = settled;
    state.counters["deepest in enemy"] = deepest;
}
BENCHMARK(SoftBodyFastAnchor)->Iterations(1)->Unit(benchmark::kMillisecond);

double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Both candidates on the reference level in one process, in alternating blocks of steps, so that
// a busy machine slows both alike: the figure is our step's median over the soft bodies' median.
void RopeAgainstSoftBody(benchmark::State& state) {
    constexpr int kBlock = 20;
    Level own(6);
    SoftLevel soft(6);
    for (int i = 0; i < 50; ++i) soft.Step();
    std::vector<double> ownTimes, softTimes;
    for (auto _ : state) {
        double begin = ThreadSeconds();
        for (int i = 0; i < kBlock; ++i) own.Step();
        double middle = ThreadSeconds();
        for (int i = 0; i < kBlock; ++i) soft.Step();
        double end = ThreadSeconds();
        ownTimes.push_back((middle - begin) / kBlock);
        softTimes.push_back((end - middle) / kBlock);
    }
    double ownMedian = Median(ownTimes), softMedian = Median(softTimes);
    state.counters["own_us"] = ownMedian * 1e6;
    state.counters["soft_us"] = softMedian * 1e6;
    state.counters["own/soft"] = softMedian > 0.0 ? ownMedian / softMedian : 0.0;
}
BENCHMARK(RopeAgainstSoftBody)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
