/*
 * Drives a headless engine through a series of level plays and judges whether memory, tweens and
 * frame cost stay steady. The constructor loads the scripts, subscribes to the log and starts the
 * engine; Run then calls PlayOne for each play and compares samples at the end. Log lines are the
 * signal for progress: the subscriber appends them to m_Pending, and PlayOne runs frames until one
 * of them says that a level loaded or ended. Input goes through m_Script, which a frame-start hook
 * steps, so replacing it changes what is pressed from the next frame on. Each play ends by
 * starting the tap that makes the next level load, so plays must run in sequence on the same
 * object.
 */
#include "tools/soak/SoakRun.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iomanip>
#include <numeric>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "apps/integration/AppsIntegration.h"
#include "apps/integration/AppsLibrary.h"
#include "engine/di/DIContainer.h"
#include "engine/senser/ISenser.h"
#include "engine/store/IStore.h"
#include "engine/upgrade/IUpgradable.h"
#include "game/GameLibrary.h"
#include "runtime/app/Application.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/app/Engine.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/log/Log.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/render/Camera.h"
#include "runtime/time/Time.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/EventSystem.h"

namespace soak {

namespace {

// Begins with the quote that closes the level's name, so PlayOne can use it both to recognise the
// line and to find where the name ends.
constexpr const char* kLoaded = "' is loaded";
constexpr const char* kCompleted = "ProgressionStatus: Completed";
constexpr const char* kFailed = "ProgressionStatus: Failed";
// Longest game time any step of a play may take before the run counts as stuck.
constexpr double kStepLimit = 60.0;

// The first two fields of statm are total and resident size, counted in pages. With 4096-byte
// pages, 2560 resident pages give 2560 * 4 = 10240 KB. If the file cannot be read the result is 0.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Averages the half-open range from..to; an empty range gives 0 instead of a division by zero.
double Mean(const std::vector<double>& values, size_t from, size_t to) {
    if (to <= from) return 0.0;
    return std::accumulate(values.begin() + static_cast<long>(from), values.begin() + static_cast<long>(to), 0.0) /
           static_cast<double>(to - from);
}

double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Formats in a stream of its own, so the number format of the caller's stream stays unchanged;
// 1536 KB becomes "1.5 MB".
std::string Kb(long kb) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << static_cast<double>(kb) / 1024.0 << " MB";
    return text.str();
}

}  // namespace

SoakRun::SoakRun(SoakOptions options) : m_Options(std::move(options)) {
    for (const auto& entry : std::filesystem::directory_iterator(m_Options.scripts)) {
        std::string name = entry.path().filename().string();
        // rfind with position 0 tests for the prefix alone, without searching the rest of the
        // name.
        if (name.rfind("level_", 0) != 0 || entry.path().extension() != ".win") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // Keys must equal the level names found in the log: level_7.win has the stem level_7, and
        // dropping its first 6 characters gives "Level7".
        m_Scripts["Level" + entry.path().stem().string().substr(6)] = text.str();
    }
    if (m_Scripts.empty()) throw std::runtime_error("no winning scripts level_<N>.win in " + m_Options.scripts.string());

    runtime::Log::SetEchoToStderr(false);
    runtime::Application::SetPersistentDataPath(m_Options.dataDir.string());
    runtime::RegisterCoreLibrary();
    apps::RegisterAppsLibrary();
    RegisterGameLibrary();
    apps::AppsIntegration::InstallStartupHook();
    // Subscribed before the engine starts, so errors logged during startup are kept too and end
    // the run after play 1. An error line goes into both lists: m_Pending is drained by PlayOne,
    // while m_Errors is kept for Run.
    m_LogToken = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
        m_Pending.push_back(text);
        if (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception) m_Errors.push_back(text);
    });

    runtime::EngineConfig config;
    config.headless = true;
    m_Engine = std::make_unique<runtime::Engine>(config);
    runtime::PlatformOptions platform;
    std::string error;
    if (!runtime::StartPlatform(*m_Engine, platform, true, error)) throw std::runtime_error(error);
    m_Engine->AddSubsystem(std::make_shared<runtime::ImGuiLayer>());
    // One hook plays whichever script the current play step set, in that step's own time.
    m_Engine->AddFrameStartHook([this] {
        if (m_Script) m_Script->Step(runtime::Time::UnscaledTimeAsDouble() - m_ScriptStart);
    });
}

SoakRun::~SoakRun() {
    // The engine goes first, while the log subscription and the members its hook uses still exist;
    // lines logged during its shutdown then still have somewhere to go.
    m_Engine.reset();
    runtime::Log::Unsubscribe(m_LogToken);
}

// Adds to running totals; Run takes the difference across a play to get that play's own cost.
void SoakRun::Frame() {
    // The thread's own CPU time: other work on a shared machine does not enter the frame cost.
    double start = ThreadSeconds();
    m_Engine->RunFrame();
    m_FrameSeconds += ThreadSeconds() - start;
    ++m_Frames;
}

void SoakRun::StartScript(const std::string& text, const std::string& label) {
    m_Script = std::make_unique<runtime::ScriptedInput>(runtime::ScriptedInput::Parse(text, label));
    // The next frame's time is the script's zero.
    m_ScriptStart = runtime::Time::UnscaledTimeAsDouble() + m_Engine->Config().frameStep;
}

// An unknown level gives an empty string, which PlayOne reports as a failed play.
std::string SoakRun::WinningScript(const std::string& levelName) {
    auto found = m_Scripts.find(levelName);
    return found == m_Scripts.end() ? std::string() : found->second;
}

SoakSample SoakRun::Sample(int play) const {
    SoakSample sample;
    sample.play = play;
    sample.residentKb = ResidentKb();
    // uordblks is the number of bytes in use from malloc. It helps tell live allocations from
    // pages the process merely still holds.
    sample.heapKb = static_cast<long>(mallinfo2().uordblks / 1024);
    sample.lists["ISenser"] = Engine::DI::DIContainer::Collect<Engine::ISenser>().size();
    sample.lists["IStore"] = Engine::DI::DIContainer::Collect<Engine::IStore>().size();
    sample.lists["IUpgradable"] = Engine::DI::DIContainer::Collect<Engine::IUpgradable>().size();
    sample.lists["Camera"] = Engine::DI::DIContainer::Collect<runtime::Camera>().size();
    // Counted by PlayOne when the level loaded, not now, so every sample refers to the same moment
    // of a play.
    sample.tweensAtLoad = m_TweensAtLoad;
    return sample;
}

bool SoakRun::Run(std::ostream& out) {
    // Brings up the first level; later ones come from the button tapped at the end of the previous
    // play.
    m_Engine->Scenes().LoadScene("Loading");
    std::vector<double> frameMicros;
    std::map<std::string, std::vector<double>> costsByLevel;
    SoakSample baseline;
    bool ok = true;
    auto wallStart = std::chrono::steady_clock::now();
    for (int play = 1; play <= m_Options.levels; ++play) {
        long framesBefore = m_Frames;
        double secondsBefore = m_FrameSeconds;
        if (!PlayOne(out, play)) {
            ok = false;
            break;
        }
        // A successful play has run at least one frame, so the divisor is not zero. For example,
        // 0.9 s of CPU time over 3000 frames is 300 us per frame.
        frameMicros.push_back((m_FrameSeconds - secondsBefore) * 1e6 / static_cast<double>(m_Frames - framesBefore));
        // The key holds level and intended outcome, such as "Level7 win", because won and lost
        // plays of a level do different work.
        costsByLevel[m_LastPlay].push_back(frameMicros.back());
        if (play == m_Options.baseline) baseline = Sample(play);
        if (play % m_Options.reportEvery == 0 || play == m_Options.levels) {
            SoakSample now = Sample(play);
            out << "play " << play << ": resident " << Kb(now.residentKb) << ", heap " << Kb(now.heapKb)
                << ", frame " << std::fixed << std::setprecision(1) << frameMicros.back() << " us, lists";
            for (const auto& [name, size] : now.lists) out << " " << name << "=" << size;
            out << "\n" << std::flush;
        }
        // Checked after each play so that the report can name the play; one error line is enough
        // to stop the run.
        if (!m_Errors.empty()) {
            out << "error lines during play " << play << ":\n";
            for (const std::string& line : m_Errors) out << "  " << line << "\n";
            ok = false;
            break;
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out << "played " << frameMicros.size() << " of " << m_Options.levels << " levels in " << m_Frames << " frames, "
        << std::fixed << std::setprecision(1) << wall << " s wall\n";
    if (!ok) return false;

    SoakSample last = Sample(m_Options.levels);
    // Without plays after the baseline there is nothing to compare, and baseline may not have been
    // filled.
    if (m_Options.levels > m_Options.baseline) {
        // Growth is a fraction of the baseline: from 200 MB to 230 MB is 0.15, which fails the
        // default limit of 0.10.
        double growth = static_cast<double>(last.residentKb - baseline.residentKb) / static_cast<double>(baseline.residentKb);
        out << "resident memory: " << Kb(baseline.residentKb) << " after play " << baseline.play << ", "
            << Kb(last.residentKb) << " after play " << last.play << " (" << std::showpos << std::setprecision(1)
            << growth * 100.0 << std::noshowpos << " %, limit " << m_Options.memoryTolerance * 100.0 << " %)\n";
        out << "heap in use: " << Kb(baseline.heapKb) << " -> " << Kb(last.heapKb) << "\n";
        int plays = last.play - baseline.play;
        // List sizes are reported for diagnosis and do not fail the run. A list going from 40 to
        // 320 over 280 plays prints 1.00 entries per play.
        for (const auto& [name, size] : last.lists) {
            size_t before = baseline.lists[name];
            out << "container list " << name << ": " << before << " -> " << size;
            // The sizes are unsigned, so the difference is taken only when the list grew.
            if (size > before && plays > 0)
                out << " (" << std::setprecision(2) << static_cast<double>(size - before) / plays << " entries per play)";
            out << "\n";
        }
        if (growth > m_Options.memoryTolerance) {
            out << "FAIL: resident memory grew more than " << m_Options.memoryTolerance * 100.0 << " %\n";
            ok = false;
        }
        out << "tweens playing once a level has loaded: " << baseline.tweensAtLoad << " -> " << last.tweensAtLoad << "\n";
        // No tolerance here: a single tween more than at the baseline fails the run.
        if (last.tweensAtLoad > baseline.tweensAtLoad) {
            out << "FAIL: tweens pile up from level to level\n";
            ok = false;
        }
    }
    // Levels differ in cost, so a play is compared with earlier plays of the same level and outcome.
    std::vector<double> ratios;
    for (const auto& [key, costs] : costsByLevel) {
        // With fewer than four plays the first two and the last two would overlap.
        if (costs.size() < 4) continue;
        // Averaging pairs damps noise: first costs of 300 and 340 us and last costs of 400 and 400
        // us give 400 / 320 = 1.25.
        double early = (costs[0] + costs[1]) / 2.0;
        double late = (costs[costs.size() - 2] + costs[costs.size() - 1]) / 2.0;
        ratios.push_back(late / early);
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        // For an even count this takes the upper of the two middle values. The median keeps one
        // unusually slow level from deciding the result.
        double median = ratios[ratios.size() / 2];
        out << "frame cost of a level's last two plays over its first two: median " << std::setprecision(2) << median
            << ", range " << ratios.front() << "-" << ratios.back() << " over " << ratios.size()
            << " level/outcome pairs; mean frame " << std::setprecision(1) << Mean(frameMicros, 0, frameMicros.size())
            << " us\n";
        if (median > 1.0 + m_Options.frameTolerance) {
            out << "FAIL: frame cost grew more than " << m_Options.frameTolerance * 100.0 << " %\n";
            ok = false;
        }
    }
    // Mismatches are listed for the reader but leave the verdict as it is.
    out << "plays whose script did not give its outcome: " << m_Mismatches.size() << "\n";
    for (const std::string& mismatch : m_Mismatches) out << "  " << mismatch << "\n";
    out << (ok ? "soak passed\n" : "soak FAILED\n");
    return ok;
}

// Plays one level in four steps: wait for the load, run the script, wait for the end, then tap the
// result button. Returns false after printing the problem, which makes Run stop.
bool SoakRun::PlayOne(std::ostream& out, int play) {
    const bool win = play % 2 == 1;
    auto fail = [&](const std::string& problem) {
        out << "FAIL: play " << play << " (" << (win ? "win" : "loss") << "): " << problem << "\n";
        return false;
    };
    // Runs frames until a new log line contains one of the texts; the line, or empty on timeout.
    auto until = [&](const std::vector<std::string>& texts) -> std::string {
        double start = runtime::Time::UnscaledTimeAsDouble();
        while (runtime::Time::UnscaledTimeAsDouble() - start < kStepLimit) {
            Frame();
            // A failed script would otherwise leave the wait running to the full step limit;
            // scriptError then supplies its reason.
            if (m_Script && m_Script->Failed()) return std::string();
            std::vector<std::string> lines;
            // Takes all lines gathered so far. Those after a match are dropped with the rest,
            // while lines logged during the panel wait below stay queued for the next play's first
            // wait.
            lines.swap(m_Pending);
            for (const std::string& line : lines)
                for (const std::string& text : texts)
                    if (line.find(text) != std::string::npos) return line;
        }
        return std::string();
    };
    auto scriptError = [&] { return m_Script && m_Script->Failed() ? m_Script->Error() : std::string(); };

    std::string loaded = until({kLoaded});
    if (loaded.empty()) return fail("no level was loaded " + scriptError());
    // Effects belong to the scene they play in: none may be left once the next one has loaded.
    if (auto* particles = m_Engine->GetSubsystem<runtime::ParticleSystem>(); particles && particles->EmitterCount() > 0)
        return fail(std::to_string(particles->EmitterCount()) + " particle emitters outlived their scene");
    // Taken before the script starts, so the figure does not depend on how the level is played.
    m_TweensAtLoad = runtime::TweenManager::Ensure(*m_Engine).ActiveCount();
    size_t open = loaded.find("Level '");
    // In "Level 'Level7' is loaded" the prefix is 7 characters long and kLoaded starts at 13, so
    // 13 - 0 - 7 = 6 characters give "Level7". A line without the prefix gives an empty name.
    std::string level = open == std::string::npos ? std::string() : loaded.substr(open + 7, loaded.find(kLoaded) - open - 7);

    // A loss play presses nothing after the start button and waits for the level to fail.
    std::string script = "0.5 tap-ui StartButton\n";
    if (win) {
        script = WinningScript(level);
        if (script.empty()) return fail("no winning script for " + level);
    }
    // Names the intended outcome, so a mismatched play is still filed under the result it was
    // meant to have.
    m_LastPlay = level + (win ? " win" : " loss");
    StartScript(script, m_LastPlay);
    std::string end = until({kCompleted, kFailed});
    if (end.empty()) return fail(level + " did not end " + scriptError());
    const bool won = end.find(kCompleted) != std::string::npos;
    // A script that did not give its outcome is counted and reported, and the run goes on
    // through the panel that did show.
    if (won != win) m_Mismatches.push_back("play " + std::to_string(play) + " " + m_LastPlay + (won ? " won" : " lost"));

    // The result panel shows its button a moment after the end; tap it once it is on screen and
    // its panel has settled (presses during a panel's transition are dropped).
    const std::string button = won ? "NextButton" : "RetryButton";
    double start = runtime::Time::UnscaledTimeAsDouble();
    while (true) {
        Frame();
        runtime::EventSystem* events = runtime::EventSystem::Current();
        if (events && events->ButtonScreenPoint(button) && !events->UiPressesHeldOff()) break;
        if (runtime::Time::UnscaledTimeAsDouble() - start > kStepLimit) return fail(button + " never showed on " + level);
    }
    // Returns with the tap still to come: it is played by the frames of the next play's first
    // wait, so the scene reload counts towards that play.
    StartScript("0 tap-ui " + button + "\n", level + " " + button);
    return true;
}

}  // namespace soak
