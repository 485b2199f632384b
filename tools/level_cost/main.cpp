// level_cost: plays every level of the shipped group (or the chosen ones) headless with its winning
// script and prints each level's frame cost, thread CPU time of the frames from the start press to
// the level's result (and, if asked, some seconds after it), and which level is the heaviest.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// A callgrind client request does nothing when the program runs outside valgrind, so a normal run
// may reach it.
#define LEVEL_COST_DUMP() CALLGRIND_DUMP_STATS
#else
// Without the valgrind header no counts are written, but the "dump" lines are still printed.
#define LEVEL_COST_DUMP() ((void)0)
#endif

#include "game/ui/VisualEffects.h"
#include "tools/level_cost/LevelPlay.h"

namespace {

// Times stay in seconds here and become microseconds only when printed.
struct Row {
    int level = 0;
    size_t frames = 0;
    double median = 0.0;
    double mean = 0.0;
    double p99 = 0.0;
    int plays = 0;
    int wins = 0;
};

// The process id keeps parallel runs apart and the level keeps measurements within a run apart.
// Leftovers under that name are deleted; the folder itself is not created here.
std::filesystem::path DataDir(int level) {
    auto path = std::filesystem::temp_directory_path() /
                ("rg-level-cost-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    std::filesystem::remove_all(path);
    return path;
}

// Under callgrind, --blocks N dumps the counts after every N measured frames of a play (and at its
// end) and after each start-screen frame, printing one "dump" line per dump in the same order, so
// that scripts/level-instructions can tell the blocks and the menu frames apart.
struct Dumps {
    int block = 0;
    int inBlock = 0;
    void Dump(const char* kind, int frames) {
        LEVEL_COST_DUMP();
        std::printf("dump %s %d\n", kind, frames);
    }
};

// Pools the frames of all plays of a level, won or lost, into one set of figures. With blocks at 0
// nothing is dumped.
Row Measure(int level, int plays, const std::filesystem::path& scripts, double tail, uint64_t seed, int blocks) {
    auto dataDir = DataDir(level);
    Row row;
    row.level = level;
    std::vector<double> frames;
    {
        // The inner scope destroys the play, and the session it owns, before the data folder is
        // removed below.
        level_cost::LevelPlay play(dataDir, level, level_cost::LevelPlay::WinningScript(scripts, level), seed);
        play.SetTail(tail);
        Dumps dumps;
        std::function<void()> menu;
        // Left empty when blocks is 0. The lambda holds a reference to dumps, so dumps must
        // outlive every Frame call that receives it.
        if (blocks > 0) menu = [&dumps] { dumps.Dump("menu", 1); };
        while (play.Plays() < plays) {
            int before = play.Plays();
            frames.push_back(play.Frame(menu));
            if (blocks <= 0) continue;
            ++dumps.inBlock;
            // A change in the play count marks a play's last frame, so no block spans two plays:
            // with blocks at 100, a play of 250 frames dumps 100, 100 and 50, while one of 200
            // dumps 100 twice and no empty block.
            if (dumps.inBlock == blocks || play.Plays() != before) {
                dumps.Dump("block", dumps.inBlock);
                dumps.inBlock = 0;
            }
        }
        row.plays = play.Plays();
        row.wins = play.Wins();
        // An error is only reported on stderr; the row is still returned and the exit status is
        // unaffected.
        if (std::string error = play.FirstError(); !error.empty()) std::cerr << "level " << level << ": " << error << "\n";
    }
    std::filesystem::remove_all(dataDir);
    row.frames = frames.size();
    // Guards the division and the indexing below, which need at least one frame.
    if (frames.empty()) return row;
    double total = 0.0;
    for (double f : frames) total += f;
    row.mean = total / static_cast<double>(frames.size());
    std::sort(frames.begin(), frames.end());
    // For an even count this is the upper of the two middle values: 4 frames give index 2, the
    // third smallest.
    row.median = frames[frames.size() / 2];
    // Integer arithmetic picks the index: 250 frames give 247, and a single frame gives 0.
    row.p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> levels;
    int plays = 2;
    std::string scripts = std::string(ROPEGUARD_SOURCE_DIR) + "/tests/levels";
    std::string assets;
    bool count = false;
    std::string effects = "on";
    double tail = 0.0;
    uint64_t seed = 0;
    int blocks = 0;
    CLI::App cli{"Level cost: the frame cost of every level of the group, headless, with its winning script."};
    cli.add_option("--level", levels, "Level index to measure (repeatable; default: every level of the group)");
    cli.add_option("--plays", plays, "Plays of each level")->check(CLI::PositiveNumber);
    cli.add_option("--scripts", scripts, "Folder of the winning scripts level_<N>.win")->check(CLI::ExistingDirectory);
    cli.add_option("--assets", assets, "Assets folder")->check(CLI::ExistingDirectory);
    cli.add_flag("--count", count, "Print the number of levels in the group and end");
    cli.add_option("--effects", effects, "The visual effects (particles, flashes, shake, pulses, panel fades)")
        ->check(CLI::IsMember({"on", "off"}));
    cli.add_option("--after-result", tail, "Seconds after each result also measured (confetti, result panel)")
        ->check(CLI::Range(0.0, 30.0));
    cli.add_option("--seed", seed, "Seeds the random state before each play (0: the game's own seed)");
    cli.add_option("--blocks", blocks,
                   "Under callgrind: dump the counts after every N measured frames and after each start-screen frame")
        ->check(CLI::NonNegativeNumber);
    // Returns from main itself on a parse error or a help request.
    CLI11_PARSE(cli, argc, argv);
    Main::UI::VisualEffects::SetEnabled(effects == "on");
    // The option overrides the environment, an existing variable overrides the default, and the
    // source tree's assets come last.
    if (!assets.empty()) ::setenv("ROPEGUARD_ASSETS", assets.c_str(), 1);
    else if (std::getenv("ROPEGUARD_ASSETS") == nullptr)
        ::setenv("ROPEGUARD_ASSETS", (std::string(ROPEGUARD_SOURCE_DIR) + "/assets").c_str(), 1);

    try {
        // With --count the group is loaded even if levels were named, and only the bare number is
        // printed.
        if (levels.empty() || count) {
            // Index -1 gives the count a folder that no level from 0 up shares.
            auto dataDir = DataDir(-1);
            int total = level_cost::LevelPlay::LevelCount(dataDir);
            std::filesystem::remove_all(dataDir);
            if (count) {
                std::printf("%d\n", total);
                return 0;
            }
            for (int level = 0; level < total; ++level) levels.push_back(level);
        }
        std::printf("%-6s %7s %10s %10s %10s %6s\n", "level", "frames", "median_us", "mean_us", "p99_us", "won");
        Row heaviest;
        for (int level : levels) {
            Row row = Measure(level, plays, scripts, tail, seed, blocks);
            std::printf("%-6d %7zu %10.1f %10.1f %10.1f %3d/%-2d\n", row.level, row.frames, row.median * 1e6,
                        row.mean * 1e6, row.p99 * 1e6, row.wins, row.plays);
            // Shows each row as its level finishes, even when stdout is a pipe or file.
            std::fflush(stdout);
            // Ranks by median, so a few slow frames do not decide; on a tie the earlier level
            // stays.
            if (row.median > heaviest.median) heaviest = row;
        }
        std::printf("heaviest: level %d, median %.1f us a frame\n", heaviest.level, heaviest.median * 1e6);
    } catch (const std::exception& error) {
        std::cerr << "level_cost: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
