// One fixed step of the game's physics: rigid bodies, ropes and contact reporting, on the reference
// scene of a level (6 ropes of 40 particles, 40 moving kinematic capsules, 20 dynamic boxes, a
// ground, one runner capsule with a trigger).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "bench/physics/ReferenceLevel.h"

namespace {

using physics_bench::Level;
using runtime::GameObject;

void ReferenceStep(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.Step();
    int particles = static_cast<int>(state.range(0)) * 40;
    state.counters["particles"] = particles;
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(level.reported), benchmark::Counter::kAvgIterations);
    state.counters["close/step"] = benchmark::Counter(static_cast<double>(level.touching), benchmark::Counter::kAvgIterations);
}
// 6 ropes is the reference level; 0 to 12 show how ropes add to the step.
BENCHMARK(ReferenceStep)->Arg(6)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The rope solver alone (its listener run without the rigid-body step), for the cost per particle.
void RopeSolverOnly(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.solver->Step(0.02f);
    state.counters["per particle"] = benchmark::Counter(static_cast<double>(state.range(0) * 40),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(RopeSolverOnly)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// The same fast anchor move with our ropes, for the comparison with Bullet's soft bodies.
void OwnRopeFastAnchor(benchmark::State& state) {
    float worst = 0.f, settled = 0.f;
    auto stretch = [](Level& level) {
        float s = 0.f;
        for (runtime::Rope* rope : runtime::Rope::EnabledRopes()) {
            const auto& p = rope->GetParticlePositions();
            for (size_t i = 0; i + 1 < p.size(); ++i) {
                float length = glm::length(p[i + 1] - p[i]);
                if (!std::isfinite(length)) return INFINITY;
                s = std::max(s, length / rope->GetSegmentLength());
            }
        }
        return s;
    };
    // How deep any free particle's centre got inside an enemy capsule (radius 0.35, segment ±0.55);
    // the pinned ends ride with the anchors, which pass through enemies.
    auto depth = [](Level& level) {
        float deepest = 0.f;
        for (runtime::Rope* rope : runtime::Rope::EnabledRopes())
            for (size_t i = 1; i + 1 < rope->GetParticlePositions().size(); ++i)
                for (auto* enemy : level.enemies) {
                    const glm::vec3& p = rope->GetParticlePositions()[i];
                    glm::vec3 c = enemy->GetPosition();
                    glm::vec3 onAxis(c.x, std::clamp(p.y, c.y - 0.55f, c.y + 0.55f), c.z);
                    deepest = std::max(deepest, 0.35f - glm::length(p - onAxis));
                }
        return deepest;
    };
    float deepest = 0.f;
    for (auto _ : state) {
        Level level(6);
        for (int i = 0; i < 9; ++i) {
            for (auto* anchor : level.anchors) {
                glm::vec3 at = anchor->GetPosition();
                anchor->MovePosition(at + glm::vec3(std::min(1.2f, 10.f - 1.2f * i), 0, 0));
            }
            level.physics->FixedStep(0.02f);
            worst = std::max(worst, stretch(level));
            deepest = std::max(deepest, depth(level));
        }
        for (int i = 0; i < 100; ++i) level.physics->FixedStep(0.02f);
        settled = stretch(level);
    }
    state.counters["max stretch"] = worst;
    state.counters["settled stretch"] = settled;
    state.counters["deepest in enemy"] = deepest;
}
BENCHMARK(OwnRopeFastAnchor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
