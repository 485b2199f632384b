// level_solver: searches tap sequences on the shipped levels in headless simulation and reports the
// shortest wins, to prove each level can be won and to catch wins that need no skill.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <iostream>

#include "runtime/assets/FileSystem.h"
#include "tools/level_solver/LevelRun.h"
#include "tools/level_solver/TapSearch.h"

int main(int argc, char** argv) {
    std::string assets;
    std::vector<int> levels;
    level_solver::TapSearch::Settings settings;
    bool scripts = false;
    std::string play;
    CLI::App cli{"Searches winning tap sequences of the level group."};
    cli.add_option("--assets", assets, "Assets folder")->check(CLI::ExistingDirectory);
    cli.add_option("--level", levels, "Level indices to search (default: all)");
    cli.add_option("--max-moves", settings.maxMoves, "Longest sequence searched");
    cli.add_option("--timings", settings.timings, "Seconds at which moves may begin");
    cli.add_flag("--count-all", settings.countAll, "Count every win of the shortest length");
    cli.add_option("--seed", settings.seeds, "Seeds every win must hold for (default 1 2 3)");
    cli.add_flag("--scripts", scripts, "Print the script of each level's first shortest win");
    cli.add_option("--play", play, "Play one script on the first --level and trace it instead of searching")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(cli, argc, argv);

    if (!assets.empty()) runtime::FileSystem::SetAssetsRoot(assets);
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("rg_level_solver_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    level_solver::LevelRun::Prepare(data.string());
    if (!play.empty()) {
        std::ifstream file(play);
        std::stringstream text;
        text << file.rdbuf();
        level_solver::Outcome outcome = level_solver::LevelRun::Trace(levels.empty() ? 0 : levels.front(), text.str(),
                                                                      settings.seeds.front(), settings.limit);
        std::filesystem::remove_all(data);
        return outcome.kind == level_solver::Outcome::Kind::Won ? 0 : 1;
    }
    if (levels.empty())
        for (int i = 0; i < level_solver::LevelRun::LevelCount(); ++i) levels.push_back(i);

    int unsolved = 0;
    std::printf("%-6s %-8s %-6s %-6s %-10s %-8s %s\n", "level", "shortest", "wins", "tried", "first (s)", "all (s)", "note");
    for (int level : levels) {
        level_solver::SearchReport report = level_solver::TapSearch::Run(level, settings);
        std::string note = !report.error.empty()   ? report.error
                           : report.shortest < 0  ? "no win found"
                           : report.shortest == 0 ? "TRIVIAL: won with only StartButton"
                                                  : "";
        if (report.shortest <= 0) ++unsolved;
        std::printf("%-6d %-8s %-6d %-6d %-10.2f %-8.2f %s\n", level,
                    report.shortest < 0 ? "-" : std::to_string(report.shortest).c_str(), report.wins, report.tried,
                    report.secondsToFirst, report.seconds, note.c_str());
        if (scripts && !report.script.empty()) std::printf("%s\n", report.script.c_str());
        std::fflush(stdout);
    }
    std::filesystem::remove_all(data);
    return unsolved == 0 ? 0 : 1;
}
