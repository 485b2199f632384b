// What the integration layer costs on the main thread: one reported level event through every
// sink into the stored queues, and one GUI pass with a simulated ad on screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "apps/ads/ADSManager.h"
#include "apps/clients/ServiceClients.h"
#include "apps/events/EventsLogger.h"
#include "apps/integration/AppsIntegration.h"
#include "apps/integration/AppsSettings.h"
#include "apps/simulator/ADSSimulator.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/log/Log.h"

namespace {

// The process id in the name keeps simultaneous runs apart, and any leftover folder of that name
// is removed, so the stores start empty. The folder is not created here.
std::filesystem::path FreshDataDir(const char* name) {
    auto path = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    runtime::Application::SetPersistentDataPath(path.string());
    return path;
}

void BM_LevelEventThroughAllSinksIntoStore(benchmark::State& state) {
    runtime::Log::SetEchoToStderr(false);
    // The data path is set before the engine and the clients are made, so they start out with the
    // fresh folder.
    auto dir = FreshDataDir("rg-bench-apps-");
    {
        runtime::Engine engine;
        engine.Scenes().LoadObjects("Bench", {});
        auto settings = std::make_shared<apps::AppsSettings>();
        settings->appMetricaInfo.Logs = false;
        apps::AppsIntegration::Initialize(settings);
        auto info = std::make_shared<apps::ProgressCompletedInfo>(12, "Level 12", 40, "normal", 1, false,
                                                                  "rope", "classic", "00:41", 100, 0);
        // Only this call is timed; the setup above and the event's data, shared by all iterations,
        // stay outside the measurement.
        for (auto _ : state) apps::EventsLogger::ProgressCompletedEvent(info);
        // These classes keep state beyond this function, so they are reset while the engine still
        // exists, and the folder is removed only after the engine is gone.
        apps::EventsLogger::Reset();
        apps::AppsIntegration::Reset();
        apps::clients::ServiceClients::Reset();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelEventThroughAllSinksIntoStore)->Unit(benchmark::kMicrosecond);

void BM_GuiPassWithRewardedVideoOnScreen(benchmark::State& state) {
    runtime::Log::SetEchoToStderr(false);
    runtime::Engine engine;
    engine.AddSubsystem(std::make_shared<runtime::ImGuiLayer>());
    engine.Scenes().LoadObjects("Bench", {});
    {
        // The inner block ends the simulator before the engine, because its destructor still
        // destroys scene objects.
        auto simulator = std::make_shared<apps::ADSSimulator>("bench", true, true, true);
        simulator->DisplayBanner();
        simulator->ShowRewardedVideo("shop");
        // Times a whole engine frame with both the banner and the rewarded video showing, not the
        // GUI drawing alone.
        for (auto _ : state) engine.RunFrame();
    }
}
BENCHMARK(BM_GuiPassWithRewardedVideoOnScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
