// bench_game: the game's own costs, headless: one frame of every level of the group with its
// winning script and everything running (BM_LevelFrame/LevelN), the heaviest of them found by
// measuring them all (BM_HeaviestLevelFrame), a scene reload (retry) of that level, and process
// start to the first frame of "Main" with a fresh data folder for every launch and with an
// existing one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/Engine.h"
#include "runtime/scene/SceneManager.h"
#include "tests/levels/LevelSession.h"
#include "tools/level_cost/LevelPlay.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using level_cost::LevelPlay;

std::filesystem::path DataDir(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / ("rg-bench-game-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

std::string Script(int level) {
    return LevelPlay::WinningScript(std::filesystem::path(ROPEGUARD_SOURCE_DIR) / "tests/levels", level);
}

// Median and 99th percentile of single samples, next to the benchmark's mean.
void Report(benchmark::State& state, std::vector<double>& samples, const char* unit, double scale) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters[std::string("median_") + unit] = samples[samples.size() / 2] * scale;
    state.counters[std::string("p99_") + unit] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)] * scale;
}

// Frames of play of one level, each timed by the thread's CPU clock.
void MeasureLevel(benchmark::State& state, int level) {
    LevelPlay play(DataDir("level" + std::to_string(level)), level, Script(level));
    std::vector<double> frames;
    for (auto _ : state) {
        double seconds = play.Frame();
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    Report(state, frames, "us", 1e6);
    state.counters["plays"] = play.Plays();
}

// The level whose median frame costs most, from one play of every level of the group.
int HeaviestLevel(int levels) {
    static int s_Heaviest = -1;
    if (s_Heaviest >= 0) return s_Heaviest;
    double worst = -1.0;
    for (int level = 0; level < levels; ++level) {
        LevelPlay play(DataDir("survey" + std::to_string(level)), level, Script(level));
        std::vector<double> frames;
        while (play.Plays() < 1) frames.push_back(play.Frame());
        std::sort(frames.begin(), frames.end());
        double median = frames[frames.size() / 2];
        if (median > worst) {
            worst = median;
            s_Heaviest = level;
        }
    }
    return s_Heaviest;
}

void BM_HeaviestLevelFrame(benchmark::State& state, int levels) {
    int level = HeaviestLevel(levels);
    state.SetLabel("Level" + std::to_string(level));
    MeasureLevel(state, level);
}

void BM_SceneReload(benchmark::State& state, int levels) {
    int level = HeaviestLevel(levels);
    state.SetLabel("Level" + std::to_string(level));
    levels_test::LevelSession session(DataDir("reload"), level);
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
    Report(state, reloads, "ms", 1e3);
}

long long MonotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// `ropeguard --headless` from its start to the end of the first frame of "Main" (the process
// reports that moment itself); the whole run to its exit is reported beside it.
void BM_ProcessStartToFirstMainFrame(benchmark::State& state, bool fresh) {
    std::string exe = ROPEGUARD_EXE;
    std::filesystem::path existing = DataDir("start-existing");
    std::vector<double> firstFrames, exits;
    int launch = 0;
    auto run = [&](const std::string& dataDir, double& toFirstFrame, double& toExit) {
        int out[2];
        if (::pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // Frame 1 is "Loading", frame 2 the first frame of "Main"; the report comes at frame 3.
        const char* argv[] = {exe.c_str(), "--headless", "--frames", "3", "--print-first-frame", "--data-dir",
                              dataDir.c_str(), nullptr};
        long long begin = MonotonicNs();
        pid_t child = 0;
        int spawned = posix_spawn(&child, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            return false;
        }
        std::string text;
        char buffer[256];
        for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
        ::close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        toExit = static_cast<double>(MonotonicNs() - begin) * 1e-9;
        long long marker = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(text.c_str(), "first-frame-end %lld", &marker) != 1)
            return false;
        toFirstFrame = static_cast<double>(marker - begin) * 1e-9;
        return true;
    };
    double ignored = 0.0;
    if (!fresh && !run(existing.string(), ignored, ignored)) {
        state.SkipWithError("ropeguard failed");
        return;
    }
    for (auto _ : state) {
        std::string dataDir = fresh ? DataDir("start-fresh-" + std::to_string(launch++)).string() : existing.string();
        double toFirstFrame = 0.0, toExit = 0.0;
        if (!run(dataDir, toFirstFrame, toExit)) {
            state.SkipWithError("ropeguard failed or did not report its first frame");
            break;
        }
        if (fresh) std::filesystem::remove_all(dataDir);
        firstFrames.push_back(toFirstFrame);
        exits.push_back(toExit);
        state.SetIterationTime(toFirstFrame);
    }
    Report(state, firstFrames, "ms", 1e3);
    std::sort(exits.begin(), exits.end());
    if (!exits.empty()) state.counters["median_exit_ms"] = exits[exits.size() / 2] * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The benchmarks follow the level group as levels are added.
    int levels = LevelPlay::LevelCount(DataDir("count"));
    for (int level = 0; level < levels; ++level)
        benchmark::RegisterBenchmark(("BM_LevelFrame/Level" + std::to_string(level)).c_str(),
                                     [level](benchmark::State& state) { MeasureLevel(state, level); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(1500);
    benchmark::RegisterBenchmark("BM_HeaviestLevelFrame", BM_HeaviestLevelFrame, levels)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(3000)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_SceneReload", BM_SceneReload, levels)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_ProcessStartToFirstMainFrame/fresh", BM_ProcessStartToFirstMainFrame, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_ProcessStartToFirstMainFrame/existing", BM_ProcessStartToFirstMainFrame, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::string prefix = "rg-bench-game-" + std::to_string(::getpid()) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove_all(entry.path());
    return 0;
}
