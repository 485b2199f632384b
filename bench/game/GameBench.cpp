// bench_game: the game's own costs, headless: one frame of the heaviest shipped level with
// everything running, a scene reload (retry), and process start to the first frame of "Main".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/IMakeStarted.h"
#include "engine/di/DIContainer.h"
#include "runtime/app/Engine.h"
#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "tests/levels/LevelSession.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The level with the most going on: two enemy groups, a rope obstacle and a box.
constexpr int kHeaviestLevel = 2;

std::filesystem::path FreshDataDir() {
    auto path = std::filesystem::temp_directory_path() / ("rg-bench-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

void Tap(runtime::Engine& engine, const char* name) {
    runtime::GameObject* object = engine.FindGameObject(name);
    if (object == nullptr) return;
    for (const auto& component : object->GetAllComponents()) component->OnTap();
}

// Plays the heaviest level as its winning script does, reloading it before it ends.
class HeaviestLevel {
public:
    HeaviestLevel() : m_Session(FreshDataDir(), kHeaviestLevel) {
        m_Session.Begin();
        Restart();
    }
    // Runs one frame of play, returns its wall time in seconds.
    double Frame() {
        runtime::Engine& engine = m_Session.Get();
        double played = runtime::Time::GetTimeAsDouble() - m_StartedAt;
        if (played > 8.5) {
            engine.Scenes().LoadScene("Main");
            engine.RunFrame();
            Restart();
            played = 0.0;
        }
        // The taps of the level's winning script, at the same times after the start.
        static const std::pair<double, const char*> kTaps[] = {{0.5, "RopeA"}, {0.7, "RopeB"}, {1.0, "BoxA"}, {1.2, "EndA"}};
        for (const auto& [at, name] : kTaps)
            if (played < at && played + 1.0 / 60.0 >= at) Tap(engine, name);
        auto begin = Clock::now();
        engine.RunFrame();
        return std::chrono::duration<double>(Clock::now() - begin).count();
    }

private:
    void Restart() {
        // A few frames first: the navigation mesh is built on the level's first frame.
        m_Session.Frames(3);
        if (auto starter = Engine::DI::DIContainer::AsSingle<Engine::IMakeStarted>()) starter->MakeStarted();
        m_StartedAt = runtime::Time::GetTimeAsDouble();
    }

    levels_test::LevelSession m_Session;
    double m_StartedAt = 0.0;
};

// Median and 99th percentile of single frames, next to the benchmark's mean.
void ReportFrames(benchmark::State& state, std::vector<double>& frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2] * 1e6;
    state.counters["p99_us"] = frames[frames.size() * 99 / 100] * 1e6;
}

void BM_HeaviestLevelFrame(benchmark::State& state) {
    HeaviestLevel level;
    std::vector<double> frames;
    for (auto _ : state) {
        double seconds = level.Frame();
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    ReportFrames(state, frames);
}
BENCHMARK(BM_HeaviestLevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SceneReload(benchmark::State& state) {
    levels_test::LevelSession session(FreshDataDir(), kHeaviestLevel);
    session.Begin();
    session.Frames(3);
    runtime::Engine& engine = session.Get();
    std::vector<double> reloads;
    for (auto _ : state) {
        // From the request (the retry button) to the end of the new level's first frame.
        auto begin = Clock::now();
        engine.Scenes().LoadScene("Main");
        engine.RunFrame();
        double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        reloads.push_back(seconds);
        state.SetIterationTime(seconds);
        session.Frames(1);
    }
    ReportFrames(state, reloads);
}
BENCHMARK(BM_SceneReload)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Process start to the first frame of "Main" (the process also shuts down inside the figure).
void BM_ProcessStartToFirstMainFrame(benchmark::State& state) {
    std::string exe = ROPEGUARD_EXE;
    std::string dataDir = FreshDataDir().string();
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        // Frame 1 is "Loading", frame 2 the first frame of "Main".
        const char* argv[] = {exe.c_str(), "--headless", "--frames", "2", "--data-dir", dataDir.c_str(), nullptr};
        auto begin = Clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, exe.c_str(), &quiet, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cannot start ropeguard");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ropeguard failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_ProcessStartToFirstMainFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
