// soak: plays many levels back to back headless, alternately won and lost, through the real
// screens and scene reloads, and checks for crashes, error lines, memory growth and frame cost.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "runtime/assets/FileSystem.h"
#include "tools/soak/SoakRun.h"

int main(int argc, char** argv) {
    soak::SoakOptions options;
    std::string assets;
    // The default path skips the option's directory check; if it is absent, SoakRun's constructor
    // throws and the run ends with exit code 1.
    std::string scripts = std::string(ROPEGUARD_SOURCE_DIR) + "/tests/levels";
    std::string dataDir;
    CLI::App cli{"Soak: plays levels back to back headless and checks memory, frame cost and the log."};
    cli.add_option("--levels", options.levels, "Levels to play, alternately won and lost")->check(CLI::PositiveNumber);
    cli.add_option("--baseline", options.baseline, "Play after which memory and frame cost are first taken")
        ->check(CLI::PositiveNumber);
    cli.add_option("--memory-tolerance", options.memoryTolerance, "Allowed resident memory growth (0.10 = 10 %)");
    cli.add_option("--frame-tolerance", options.frameTolerance, "Allowed mean frame cost growth (0.50 = 50 %)");
    cli.add_option("--assets", assets, "Assets folder")->check(CLI::ExistingDirectory);
    cli.add_option("--scripts", scripts, "Folder of the winning scripts level_<N>.win")->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", dataDir, "Folder for the run's saved files (default: a fresh temporary folder)");
    // Run uses this as a divisor, so zero has to be rejected here.
    cli.add_option("--report-every", options.reportEvery, "A progress line every N plays")->check(CLI::PositiveNumber);
    // Returns from main on a bad argument or --help, before any folder has been touched.
    CLI11_PARSE(cli, argc, argv);

    // The option wins over the environment variable, which wins over the source tree's own folder.
    if (!assets.empty()) runtime::FileSystem::SetAssetsRoot(assets);
    else if (const char* env = std::getenv("ROPEGUARD_ASSETS")) runtime::FileSystem::SetAssetsRoot(env);
    else runtime::FileSystem::SetAssetsRoot(std::string(ROPEGUARD_SOURCE_DIR) + "/assets");
    bool temporary = dataDir.empty();
    // The process id keeps simultaneous runs apart. Ids are reused, so a folder left by an earlier
    // process is cleared to start without its saved files.
    if (temporary) {
        dataDir = (std::filesystem::temp_directory_path() / ("ropeguard-soak-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dataDir);
    }
    options.scripts = scripts;
    options.dataDir = dataDir;
    bool ok = false;
    try {
        // Lives inside the try block, so the engine is shut down before the data folder is removed
        // below. An exception from setup or from a play leaves ok false.
        soak::SoakRun run(options);
        ok = run.Run(std::cout);
    } catch (const std::exception& error) {
        std::cerr << "soak: " << error.what() << "\n";
    }
    // A folder named with --data-dir is kept, so its saved files can be examined after the run.
    if (temporary) std::filesystem::remove_all(dataDir);
    return ok ? 0 : 1;
}
