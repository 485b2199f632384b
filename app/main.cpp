// ropeguard: plays the game. Wires the layers together; the work lives in the libraries.
#include <CLI/CLI.hpp>
// On Android SDL's activity calls this file's main, which SDL_main.h renames to SDL_main.
#include <SDL_main.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "apps/clients/AnalyticsDump.h"
#include "apps/integration/AppsIntegration.h"
#include "apps/integration/AppsLibrary.h"
#include "game/GameLibrary.h"
#include "game/checker/LevelsCheck.h"
#include "game/editor/DeveloperTools.h"
#include "game/gameplay/TestLevelOption.h"
#include "runtime/app/Application.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/app/Engine.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/log/Log.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/save/FolderFaults.h"
#include "runtime/save/InstanceLock.h"
#include "runtime/save/SaveFiles.h"
#include "runtime/time/Random.h"

namespace {

#ifdef ROPEGUARD_SOURCE_ASSETS
// When the build defines ROPEGUARD_SOURCE_ASSETS, its path goes into the search for default asset
// places further down.
const char* const kSourceAssets = ROPEGUARD_SOURCE_ASSETS;
#else
const char* const kSourceAssets = "";
#endif

// The values the command line parser writes into. The defaults stand for an option that was not
// given: level and edit start at -1 because 0 is a valid index, while 0 frames and 0.0 seconds
// mean that no limit was asked for.
struct Options {
    bool headless = false;
    bool offscreen = false;
    std::string dataDir;
    std::string assets;
    long frames = 0;
    double seconds = 0.0;
    std::string input;
    std::string log;
    std::string screenshot;
    std::string window;
    uint64_t seed = 0;
    // Set after parsing from how often --seed occurred. Any 64-bit value is a valid seed, so
    // --seed 0 could not be told from no --seed by the number alone.
    bool seedSet = false;
    int level = -1;
    std::string scene = "Loading";
    int edit = -1;
    bool watch = false;
    bool analyticsDump = false;
    bool checkLevels = false;
    bool printFirstFrame = false;
    bool fixedStep = false;
    bool verbose = false;
};

// Prints the message and returns 2 instead of exiting, so main can return it and its locals are
// still destroyed. After the run the result is stored in code instead, which lets several failures
// print.
int Fail(const std::string& message) {
    std::fprintf(stderr, "ropeguard: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Rope Guard: defend the runner with ropes and boxes."};
    cli.add_flag("--headless", options.headless, "Run without video (tests, simulation, benchmarks)");
    cli.add_flag("--offscreen", options.offscreen, "Render without a display (SDL offscreen driver)");
    cli.add_option("--data-dir", options.dataDir, "Folder for saved files (default: the per-user folder)");
    cli.add_option("--assets", options.assets, "Assets folder, or a zip archive of it (make package)");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", options.seconds, "Stop after S seconds")->check(CLI::NonNegativeNumber);
    cli.add_option("--input", options.input, "Scripted pointer input file")->check(CLI::ExistingFile);
    cli.add_option("--log", options.log, "Copy the engine log to a file");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to a PNG file");
    // The option object is kept because its count tells, after parsing, whether the user chose a
    // size.
    auto* windowOption = cli.add_option("--window", options.window,
                                  "Window size WxH (default 540x960; with --edit 1600x900 or what fits the screen; headless 1080x1920)");
    auto* seed = cli.add_option("--seed", options.seed, "Seed of the random generator (default: a new one each launch, logged)");
    cli.add_flag("--analytics-dump", options.analyticsDump, "Print the queued analytics calls per service as JSON lines");
    cli.add_flag("--check-levels", options.checkLevels, "Check every level of the group and print one line per level");
    cli.add_flag("--fixed-step", options.fixedStep,
                 "Every frame advances the clocks by exactly 1/60 s, with video too (shots of a moment match)");
    cli.add_flag("--print-first-frame", options.printFirstFrame,
                 "Print the system's monotonic clock (ns) once the first frame of Main has ended");
    cli.add_option("--level", options.level, "Play level index N in testing mode")->check(CLI::NonNegativeNumber);
    cli.add_option("--scene", options.scene, "First scene (default Loading; Samples opens the framework samples)")
        ->check([](const std::string& name) {
            const char* allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
            // A CLI11 check returns an empty string to accept a value and the error text to refuse
            // it.
            bool plain = !name.empty() && name.find_first_not_of(allowed) == std::string::npos;
            return plain ? std::string() : "a scene name is letters, digits, '_' and '-' only";
        });
    cli.add_option("--edit", options.edit, "Open level index N in the level editor (watches the assets too)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--verbose", options.verbose, "Also print the start-up details (ad and event services, integration)");
    cli.add_flag("--watch", options.watch, "Reload changed templates, scenes and data files and restart the level");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for --help also arrives as a ParseError; exit prints the help or the error and
        // gives the matching exit code.
        return cli.exit(error);
    }
    options.seedSet = seed->count() > 0;
    runtime::Log::SetVerbose(options.verbose);
    // The editor's panels want a desktop-sized window.
    const bool editorDefaultWindow = options.edit >= 0 && windowOption->count() == 0;
    // The same flag later sets fitToDisplay, so a size given with --window is passed on without
    // asking for a fit.
    if (editorDefaultWindow) options.window = "1600x900";

    // Handled before the assets, the libraries and the instance lock, so the dump needs none of
    // them.
    if (options.analyticsDump) {
        // Reads only: a --data-dir that does not exist is an error, never created.
        std::string error;
        // A negative count means failure, with the reason in error; zero is still a success.
        int count = options.dataDir.empty() ? apps::clients::RunAnalyticsDump(std::cout, error)
                                            : apps::clients::WriteAnalyticsDump(std::cout, options.dataDir, error);
        return count < 0 ? Fail(error) : 0;
    }

    std::string assetsError;
    // A place named with --assets must open. It never falls back to the default places.
    if (!options.assets.empty() && !runtime::FileSystem::OpenAssets(options.assets, assetsError)) return Fail(assetsError);
    std::string looked;
#if !defined(__ANDROID__)
    if (options.assets.empty() && std::getenv("ROPEGUARD_ASSETS") == nullptr) {
        // Run from anywhere (its own folder, an install, the repository): the first place that holds the game wins.
        for (const std::string& place :
             runtime::FileSystem::DefaultAssetPlaces(runtime::FileSystem::ExecutablePath(), kSourceAssets)) {
            // Builds the list for the error message: the places /a and /b give '/a', '/b'.
            looked += (looked.empty() ? "'" : ", '") + place + "'";
            // A place that does not open is normal during the search, so its message is dropped
            // and the next one is tried.
            std::string ignored;
            // Opening alone is not enough, since a folder can exist without holding the game; the
            // Loading scene serves as the marker.
            if (runtime::FileSystem::OpenAssets(place, ignored) && runtime::FileSystem::AssetExists("scenes/Loading.json"))
                break;
        }
    }
#endif
    // Checked whichever way the assets were chosen. When no default places were searched, the
    // message names the current assets root instead of the list.
    if (!runtime::FileSystem::AssetExists("scenes/Loading.json"))
        return Fail("no assets at " + (looked.empty() ? "'" + runtime::FileSystem::AssetsRoot() + "'" : looked) +
                    " (use --assets DIR or FILE.zip)");
    if (!options.log.empty() && !runtime::Log::SetFile(options.log)) return Fail("cannot write the log file " + options.log);
    // Must come before the first read of PersistentDataPath below, or the instance lock would
    // guard a different folder from the one asked for.
    if (!options.dataDir.empty()) runtime::Application::SetPersistentDataPath(options.dataDir);

    // Parsed before the engine exists, so that a malformed script ends the launch before the
    // platform starts.
    std::optional<runtime::ScriptedInput> script;
    if (!options.input.empty()) {
        auto text = runtime::FileSystem::ReadText(options.input);
        if (!text) return Fail("cannot read " + options.input);
        try {
            script.emplace(runtime::ScriptedInput::Parse(*text, options.input));
        } catch (const runtime::ScriptError& error) {
            return Fail(error.what());
        }
    }

    runtime::RegisterCoreLibrary();
    apps::RegisterAppsLibrary();
    RegisterGameLibrary();
    // Needs the libraries registered above, but returns before the lock and the engine are
    // created. Its result is the exit code.
    if (options.checkLevels) return Main::Checker::LevelsCheck::Run(std::cout);
    // One instance per data folder: two would overwrite each other's progress.
    runtime::InstanceLock instance(runtime::Application::PersistentDataPath());
    if (instance.InUse()) return Fail(instance.Problem() + "; close it or pass another --data-dir");
    // An unwritable folder is let through here. Only a lock that is neither held nor explained by
    // that stops the launch.
    if (!instance.Held() && !instance.Unwritable())
        return Fail(instance.Problem() +
                    "; the game does not run without it, so that two instances never overwrite "
                    "each other's progress");
    runtime::FolderFaults::SetDataFolder(runtime::Application::PersistentDataPath());
    // Nobody watches a headless run: every error or exception it logs fails it.
    auto faults = std::make_shared<std::vector<std::string>>();
    // With video nothing subscribes, the list stays empty and the check at the end of main cannot
    // fail the run.
    if (options.headless)
        runtime::Log::Subscribe([faults](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception) faults->push_back(text);
        });
    apps::AppsIntegration::InstallStartupHook();

    runtime::EngineConfig config;
    config.headless = options.headless;
    // Held by pointer so that it can be destroyed at a chosen point, before the pending saves are
    // written.
    auto engine = std::make_unique<runtime::Engine>(config);
    // Read once the engine runs, so that the level templates the container names are checked a
    // frame at a time after the start-up, like the rest, instead of all before the first frame.
    if (options.level >= 0) {
        std::string levelError;
        if (!TestLevelOption::Apply(options.level, levelError)) return Fail(levelError);
    }
    runtime::PlatformOptions platform;
    platform.offscreen = options.offscreen;
    platform.window = options.window;
    platform.screenshot = options.screenshot;
    // True when the command line itself limits the run: --frames 10 or --seconds 2.5 is enough.
    platform.bounded = options.frames > 0 || options.seconds > 0.0;
    platform.fitToDisplay = editorDefaultWindow;
    std::string platformError;
    if (!runtime::StartPlatform(*engine, platform, options.headless, platformError)) return Fail(platformError);
    // Comes after StartPlatform, so that the null clock is the last one set before the first
    // frame.
    if (options.fixedStep) engine->SetFrameClock(nullptr);
    // The immediate-mode pass runs in every mode: simulated ads and debug overlays are drawn and tapped through it.
    engine->AddSubsystem(std::make_shared<runtime::ImGuiLayer>());
    // The script is declared before the engine and therefore outlives it.
    if (script) script->Attach(*engine);
    // The third value is the level index to work on, and the editor's choice wins: --edit 4
    // --level 2 gives 4, --level 2 alone gives 2, and neither gives -1.
    Main::Editor::DeveloperOptions developer{options.watch, options.edit, options.edit >= 0 ? options.edit : options.level,
                                             !options.headless, runtime::FileSystem::ExecutablePath()};
    std::string developerError;
    if (!Main::Editor::DeveloperTools::Install(*engine, developer, developerError)) return Fail(developerError);
    if (options.printFirstFrame) {
        // Main is active at the start of a frame once its first frame has run.
        engine->AddFrameStartHook([&engine, printed = false]() mutable {
            // The hook stays installed for the whole run; printed lives inside the lambda and
            // keeps its value between frames, so the line appears once.
            if (printed || engine->Scenes().ActiveSceneName() != "Main") return;
            printed = true;
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            // The seconds are widened to 64 bits before the multiplication: 12 s and 345 ns print
            // as 12000000345.
            std::printf("first-frame-end %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            // Flushed at once, because output to a pipe is usually buffered and a waiting reader
            // would get the line late.
            std::fflush(stdout);
        });
    }

    // Every launch plays differently unless --seed asks for a replay; the line tells which seed to replay.
    const uint64_t seedUsed = options.seedSet ? options.seed : runtime::Random::EntropySeed();
    // Seeded before the first scene is loaded, so that what the scene draws from this generator
    // follows the logged seed.
    runtime::Random::InitState(seedUsed);
    runtime::Log::Info("Random seed " + std::to_string(seedUsed) + " (--seed " + std::to_string(seedUsed) +
                       " replays this run)");

    engine->Scenes().LoadScene(options.scene);
    // The first frame runs apart from the main loop, so that a first scene that does not load, or
    // a refused resource, ends the launch here.
    engine->RunFrame();
    if (!engine->Scenes().ActiveScene()) return Fail(engine->Scenes().LastError());
    if (!runtime::Resources::LastRefusal().empty()) return Fail(runtime::Resources::LastRefusal());
    // One frame has already run, so --frames 10 leaves 9. Without --frames the value is 0, which
    // Run receives for open-ended play.
    long frames = options.frames > 0 ? options.frames - 1 : 0;
    // A headless run without a limit has no window to close, so it gets 600 more frames after the
    // first.
    if (options.frames == 0 && options.seconds <= 0.0 && config.headless) frames = 600;
    // With --frames 1 the remainder is 0, which would not stop the loop, so Run is skipped
    // altogether.
    if (options.frames != 1) engine->Run(frames, options.seconds);

    // Every check below runs even after an earlier one failed, so each problem gets its own line
    // on stderr; the exit code is 2 for any of them.
    int code = 0;
    if (script && script->Failed()) code = Fail(script->Error());
    // A script that parsed and ran still fails the run when part of it was not reached before the
    // end.
    if (script && !script->Unreached().empty()) code = Fail("input script " + options.input + ": " + script->Unreached());
    if (!engine->Scenes().LastError().empty()) code = Fail(engine->Scenes().LastError());
    if (!runtime::Resources::LastRefusal().empty()) code = Fail(runtime::Resources::LastRefusal());
    // Needs the engine alive, so it comes before the reset.
    if (!runtime::FinishPlatform(*engine, platform, platformError)) code = Fail(platformError);
    // Destroyed before the pending saves are written, so that anything saved during its teardown
    // is still included.
    engine.reset();
    if (!runtime::SaveFiles::WritePending()) {
        std::string files;
        for (const std::string& path : runtime::SaveFiles::PendingFiles()) files += (files.empty() ? "" : ", ") + path;
        // Lost progress fails the run even when everything before it succeeded.
        code = Fail("these saves could not be written and were kept in memory only: " + files);
    }
    // Logged errors are summed up only when no other failure has set the code. Three of them print
    // "3 errors during the run; the first: ..." and turn the exit code into 2.
    if (!faults->empty() && code == 0)
        code = Fail(std::to_string(faults->size()) + (faults->size() == 1 ? " error" : " errors") +
                    " during the run; the first: " + faults->front());
    return code;
}
