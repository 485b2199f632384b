// level_solver: searches tap sequences on the shipped levels in headless simulation and reports the
// shortest wins, to prove each level can be won and to catch wins that need no skill. It also
// measures the winning scripts: how late their taps may come (--slack), the seeds they lose
// (--replay), how the idle play is lost (--idle), and the campaign table of all three (--table).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <unistd.h>

#include "runtime/assets/FileSystem.h"
#include "tools/level_solver/LevelRun.h"
#include "tools/level_solver/ScriptCheck.h"
#include "tools/level_solver/TapSearch.h"

namespace {

using level_solver::LevelRun;
using level_solver::ScriptCheck;
using level_solver::TapSearch;

// Counts from 1, so 3 gives 1, 2 and 3. Zero gives an empty list, which Options takes as no choice
// made.
std::vector<uint64_t> FirstSeeds(uint64_t count) {
    std::vector<uint64_t> seeds(count);
    std::iota(seeds.begin(), seeds.end(), uint64_t{1});
    return seeds;
}

// Returns false when the file cannot be opened and then leaves text as it was.
bool ReadText(const std::string& path, std::string& text) {
    std::ifstream file(path);
    if (!file) return false;
    std::stringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

std::string SeedList(const std::vector<uint64_t>& seeds) {
    std::string text;
    for (uint64_t seed : seeds) text += (text.empty() ? "" : " ") + std::to_string(seed);
    return text;
}

// The settings the modes share. The time limit and the search's own seeds sit in search, and the
// other modes read the limit from there as well.
struct Options {
    // Empty unless seeds were asked for on the command line; each mode then falls back on its own
    // number of seeds through SeedsOr.
    std::vector<uint64_t> seeds;
    std::string scripts;
    double step = 0.1;
    double maxDelay = 6.0;
    // A negative value means no minimum was asked for, which is why the code tests for >= 0 and
    // why a minimum of 0 is a real request.
    double minSlack = -1.0;
    TapSearch::Settings search;

    std::vector<uint64_t> SeedsOr(uint64_t count) const { return seeds.empty() ? FirstSeeds(count) : seeds; }
    // Level 3 is looked up as "level_3.win" in the scripts folder.
    std::string ScriptPath(int level) const { return scripts + "/level_" + std::to_string(level) + ".win"; }
};

// Every level's winning script delayed step by step; with --min-slack only up to that delay.
int RunSlack(const std::vector<int>& levels, const Options& options) {
    // Counts missing scripts as well as levels that fall short; any of them makes the exit code 1,
    // but the remaining levels are still measured.
    int failed = 0;
    // With a minimum there is no need to try longer delays, so the slack printed then stops at
    // that minimum even if the script could bear more.
    double most = options.minSlack >= 0.0 ? options.minSlack : options.maxDelay;
    std::printf("%-6s %s\n", "level", "slack");
    for (int level : levels) {
        std::string script;
        if (!ReadText(options.ScriptPath(level), script)) {
            std::printf("%-6d no script %s\n", level, options.ScriptPath(level).c_str());
            ++failed;
            continue;
        }
        double slack =
            ScriptCheck::Slack(level, script, options.SeedsOr(10), options.step, most, options.search.limit);
        // The tolerance absorbs rounding in the multiplied steps. The minimum should be a multiple
        // of the step: 0.25 with a step of 0.1 tries no further than 0.2 and is reported as short.
        bool short_ = slack < 0.0 || (options.minSlack >= 0.0 && slack + 1e-6 < options.minSlack);
        failed += short_;
        std::string text = slack < 0.0 ? "the script itself loses" : Seconds(slack);
        // The verdict is added only when a minimum was asked for; without one the slack itself is
        // the result.
        if (options.minSlack >= 0.0) text += short_ ? " (wanted " + Seconds(options.minSlack) + ")" : " (enough)";
        std::printf("%-6d %s\n", level, text.c_str());
        // A level can take many plays, so each row is pushed out at once instead of waiting in the
        // buffer when the output goes to a file or pipe.
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}

int RunReplay(const std::vector<int>& levels, const Options& options) {
    int failed = 0;
    // SeedsOr falls back on 40 seeds, so the list is not empty here and the first and last seed in
    // the success line exist.
    std::vector<uint64_t> seeds = options.SeedsOr(40);
    for (int level : levels) {
        std::string script;
        if (!ReadText(options.ScriptPath(level), script)) {
            std::printf("level %d: no script %s\n", level, options.ScriptPath(level).c_str());
            ++failed;
            continue;
        }
        // Gets the full list of losing seeds rather than stopping at the first, so one run shows
        // them all.
        std::vector<uint64_t> losing = ScriptCheck::LosingSeeds(level, script, seeds, options.search.limit);
        if (losing.empty())
            std::printf("level %d: won with seeds %llu to %llu\n", level, static_cast<unsigned long long>(seeds.front()),
                        static_cast<unsigned long long>(seeds.back()));
        else
            std::printf("level %d: NOT WON with seeds %s\n", level, SeedList(losing).c_str());
        // Adds one per level, however many seeds were lost.
        failed += !losing.empty();
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}

// Passes only if each idle play ends in a loss. Whether a rope or an enemy caused it is printed
// but does not affect the exit code.
int RunIdle(const std::vector<int>& levels, const Options& options) {
    int failed = 0;
    std::printf("%-6s %s\n", "level", "idle play lost to");
    for (int level : levels) {
        ScriptCheck::IdleReport report = ScriptCheck::Idle(level, options.SeedsOr(10), options.search.limit);
        // A single play that was not lost is enough to fail the level.
        failed += report.notLost > 0;
        std::printf("%-6d %s\n", level, report.Summary().c_str());
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}

// One markdown row per level: kind, the moves a win needs (the script's, once the search has found
// no shorter win), the slack and the idle loss.
int RunTable(const std::vector<int>& levels, const Options& options, bool header) {
    // One level can add to this several times, for a shorter win, a losing script and an idle play
    // not lost. Only zero or not zero matters in the end.
    int failed = 0;
    if (header) {
        std::printf("| level | kind | moves needed | slack | idle play lost to |\n");
        std::printf("|---|---|---|---|---|\n");
    }
    for (int level : levels) {
        std::string script;
        level_solver::LevelTargets targets = LevelRun::Inspect(level);
        // The script is not read when the inspection failed, and the row then shows the
        // inspection's error instead of "no script".
        if (!targets.error.empty() || !ReadText(options.ScriptPath(level), script)) {
            std::printf("| %d | %s | | | |\n", level, targets.error.empty() ? "no script" : targets.error.c_str());
            ++failed;
            continue;
        }
        // The targets are needed here because only taps on names the level holds can count as
        // moves.
        int moves = ScriptCheck::Moves(script, targets);
        TapSearch::Settings search = options.search;
        // Only sequences shorter than the script are worth searching: a script of 3 moves has
        // lengths 0 to 2 tried. A script without moves gives -1, and the search plays nothing.
        search.maxMoves = moves - 1;
        level_solver::SearchReport shorter = TapSearch::Run(level, search);
        std::string needed = std::to_string(moves);
        // A shorter win means the script does not show what the level really needs, so the cell
        // gives both numbers, such as "1 (the script makes 2)", and the level fails.
        if (shorter.shortest >= 0) {
            needed = std::to_string(shorter.shortest) + " (the script makes " + std::to_string(moves) + ")";
            ++failed;
        }
        // Always goes up to the largest delay, as the minimum plays no part in the table. By
        // default this and the idle plays use ten seeds, while the search above uses its own
        // three.
        double slack = ScriptCheck::Slack(level, script, options.SeedsOr(10), options.step, options.maxDelay,
                                          options.search.limit);
        // A slack of 0 still passes; only a script that loses without any delay is counted.
        failed += slack < 0.0;
        ScriptCheck::IdleReport idle = ScriptCheck::Idle(level, options.SeedsOr(10), options.search.limit);
        failed += idle.notLost > 0;
        // The temporary strings behind these c_str() calls live until the printf call ends, so
        // they can be passed directly but not stored as pointers beforehand.
        std::printf("| %d | %s | %s | %s | %s |\n", level, targets.kind.c_str(), needed.c_str(),
                    slack < 0.0 ? "loses" : Seconds(slack).c_str(), idle.Summary().c_str());
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}

// Prints one row per level, and the winning script below it when asked. The exit code is 0 only if
// each level has a win that takes at least one move.
int RunSearch(const std::vector<int>& levels, const Options& options, bool scripts) {
    int unsolved = 0;
    std::printf("%-6s %-8s %-6s %-6s %-10s %-8s %s\n", "level", "shortest", "wins", "tried", "first (s)", "all (s)",
                "note");
    for (int level : levels) {
        level_solver::SearchReport report = TapSearch::Run(level, options.search);
        // The first match wins: an inspection error also leaves shortest at -1, so it must be
        // tested before "no win found".
        std::string note = !report.error.empty()   ? report.error
                           : report.shortest < 0  ? "no win found"
                           : report.shortest == 0 ? "TRIVIAL: won with only StartButton"
                                                  : "";
        // Takes in both -1 and 0: a level that wins with the start press alone counts as a failure
        // just like one without a win.
        if (report.shortest <= 0) ++unsolved;
        std::printf("%-6d %-8s %-6d %-6d %-10.2f %-8.2f %s\n", level,
                    report.shortest < 0 ? "-" : std::to_string(report.shortest).c_str(), report.wins, report.tried,
                    report.secondsToFirst, report.seconds, note.c_str());
        if (scripts && !report.script.empty()) std::printf("%s\n", report.script.c_str());
        std::fflush(stdout);
    }
    return unsolved == 0 ? 0 : 1;
}

}  // namespace

// Reads the options, sets up the assets and a private save folder, then runs a single mode and
// returns its exit code. The order matters: the assets root and Prepare come before anything loads
// a level.
int main(int argc, char** argv) {
    std::string assets;
    std::vector<int> levels;
    Options options;
    // Set before parsing so that --script-dir can replace it.
    options.scripts = std::string(ROPEGUARD_SOURCE_DIR) + "/tests/levels";
    // Zero stands for not given, which works because the option accepts positive numbers only.
    uint64_t seedCount = 0;
    bool scripts = false;
    bool slack = false;
    bool replay = false;
    bool idle = false;
    bool table = false;
    bool noHeader = false;
    std::string play;
    CLI::App cli{"Searches winning tap sequences of the level group and measures the winning scripts."};
    cli.add_option("--assets", assets, "Assets folder")->check(CLI::ExistingDirectory);
    cli.add_option("--level", levels, "Level indices (default: all)");
    cli.add_option("--max-moves", options.search.maxMoves, "Longest sequence searched");
    cli.add_option("--timings", options.search.timings, "Seconds at which moves may begin");
    cli.add_flag("--count-all", options.search.countAll, "Count every win of the shortest length");
    cli.add_option("--seed", options.seeds,
                   "Seeds every play must win for (default: 1 2 3 for the search, 1 to 10 for --slack, --idle and "
                   "--table, 1 to 40 for --replay)");
    cli.add_option("--seeds", seedCount, "Seeds 1 to N")->check(CLI::PositiveNumber);
    cli.add_flag("--scripts", scripts, "Print the script of each level's first shortest win");
    cli.add_option("--play", play, "Play one script on the first --level and trace it instead of searching")
        ->check(CLI::ExistingFile);
    cli.add_option("--script-dir", options.scripts, "Folder of the winning scripts level_<N>.win")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--slack", slack, "The largest delay of every tap after StartButton that still wins every seed");
    cli.add_option("--step", options.step, "Delay step of --slack, seconds")->check(CLI::PositiveNumber);
    cli.add_option("--max-delay", options.maxDelay, "Largest delay --slack tries, seconds")->check(CLI::PositiveNumber);
    cli.add_option("--min-slack", options.minSlack, "With --slack: fail unless every delay up to this one wins")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--replay", replay, "Play each level's winning script with every seed; fail on a seed it loses");
    cli.add_flag("--idle", idle, "How each level is lost when only StartButton is pressed (rope or enemy)");
    cli.add_flag("--table", table, "Markdown rows: kind, moves a win needs, slack and idle loss of each level");
    cli.add_flag("--no-header", noHeader, "With --table: rows only");
    // This macro returns from main on a parse error or a help request, so the save folder is dealt
    // with only after it.
    CLI11_PARSE(cli, argc, argv);
    // A count given with --seeds replaces seeds listed with --seed.
    if (seedCount > 0) options.seeds = FirstSeeds(seedCount);
    // The search keeps seeds of its own, so a choice on the command line has to be copied there;
    // otherwise it stays with 1, 2 and 3.
    if (!options.seeds.empty()) options.search.seeds = options.seeds;

    if (!assets.empty()) runtime::FileSystem::SetAssetsRoot(assets);
    // The process id in the name lets several solvers run side by side without sharing saves.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("rg_level_solver_" + std::to_string(::getpid()));
    // An earlier process may have had the same id and left its folder behind, and old saves must
    // not reach this run.
    std::filesystem::remove_all(data);
    LevelRun::Prepare(data.string());
    // Tracing comes before the other modes and ignores their flags. It takes the first level
    // given, or level 0, and only the first seed.
    if (!play.empty()) {
        std::string text;
        ReadText(play, text);
        level_solver::Outcome outcome = LevelRun::Trace(levels.empty() ? 0 : levels.front(), text,
                                                        options.search.seeds.front(), options.search.limit);
        // This branch returns early, so it has to remove the folder itself.
        std::filesystem::remove_all(data);
        if (outcome.kind == level_solver::Outcome::Kind::Lost)
            std::printf("lost to %s\n", outcome.cause == level_solver::Outcome::Cause::Rope ? "a rope" : "an enemy");
        // A play that ran out of time or had a script error gives exit code 1, the same as a loss,
        // but without the line naming the cause.
        return outcome.kind == level_solver::Outcome::Kind::Won ? 0 : 1;
    }
    if (levels.empty())
        for (int i = 0; i < LevelRun::LevelCount(); ++i) levels.push_back(i);

    // Only one mode runs. When several flags are given the first in this chain is taken, so
    // --slack beats --replay, and the search runs when none is set.
    int code = slack    ? RunSlack(levels, options)
               : replay ? RunReplay(levels, options)
               : idle   ? RunIdle(levels, options)
               : table  ? RunTable(levels, options, !noHeader)
                        : RunSearch(levels, options, scripts);
    // The modes return their code rather than exit, which lets the folder be removed on this one
    // path for all of them.
    std::filesystem::remove_all(data);
    return code;
}
