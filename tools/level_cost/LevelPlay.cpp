/*
 * Plays one level over and over in a headless session under scripted input and reports the CPU
 * time of each frame of play. The constructor prepares the session and the first play; each call
 * of Frame then gets past the menu if needed, measures one frame, and starts the next play once
 * the current one is over. The script and the time limits all run on the engine's unscaled time.
 */
#include "tools/level_cost/LevelPlay.h"

#include <time.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/GameManager.h"
#include "game/gameplay/TestLevelOption.h"
#include "game/level/LevelsContainer.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/time/Random.h"
#include "runtime/time/Time.h"
#include "tests/levels/LevelSession.h"

namespace level_cost {

namespace {
// Game seconds a play may wait for its start or its result before the run counts as stuck.
constexpr double kStuck = 60.0;
constexpr const char* kStartOnly = "0.5 tap-ui StartButton\n";
}  // namespace

// Kept out of line so that measured frames and menu frames go through two distinct functions,
// though both do the same.
__attribute__((noinline)) void MeasuredFrame(runtime::Engine& engine) { engine.RunFrame(); }

__attribute__((noinline)) void MenuFrame(runtime::Engine& engine) { engine.RunFrame(); }

// Counts only CPU time of the calling thread: sleeping and work on other threads do not show. 2 s
// and 500000000 ns give 2.5.
double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

LevelPlay::LevelPlay(const std::filesystem::path& dataDir, int level, const std::string& script, uint64_t seed)
    : m_ScriptText(script.empty() ? kStartOnly : script), m_Label("level " + std::to_string(level)), m_Seed(seed) {
    // The session brings the immediate-mode pass with it: a second layer would count it twice.
    m_Session = std::make_unique<levels_test::LevelSession>(dataDir, level);
    runtime::Engine& engine = m_Session->Get();
    // The script is stepped with the time since the last Restart. The null test covers frames run
    // before the first Restart creates it.
    engine.AddFrameStartHook([this] {
        if (m_Script) m_Script->Step(runtime::Time::UnscaledTimeAsDouble() - m_ScriptStart);
    });
    // Every play from the same seed, set before its scene loads as the seeds test does.
    if (m_Seed != 0) runtime::Random::InitState(m_Seed);
    m_Session->Begin();
    Restart();
}

LevelPlay::~LevelPlay() = default;

// Parses the script afresh so it plays from its first line. An end time of -1 means no result yet.
void LevelPlay::Restart() {
    m_Script = std::make_unique<runtime::ScriptedInput>(runtime::ScriptedInput::Parse(m_ScriptText, m_Label));
    m_ScriptStart = runtime::Time::UnscaledTimeAsDouble();
    m_PlayStart = m_ScriptStart;
    m_EndedAt = -1.0;
    m_Playing = false;
}

double LevelPlay::Frame(const std::function<void()>& onMenuFrame) {
    runtime::Engine& engine = m_Session->Get();
    // Once a result is recorded the loop is skipped, so the frames after the end are still
    // measured instead of being waited out as menu.
    while (!GameManager::isPlaying() && m_EndedAt < 0.0) {
        if (runtime::Time::UnscaledTimeAsDouble() - m_PlayStart > kStuck)
            throw std::runtime_error(m_Label + ": the level did not start");
        MenuFrame(engine);
        if (onMenuFrame) onMenuFrame();
        if (m_Script->Failed()) throw std::runtime_error(m_Script->Error());
    }
    double begin = ThreadSeconds();
    MeasuredFrame(engine);
    double seconds = ThreadSeconds() - begin;
    if (m_Script->Failed()) throw std::runtime_error(m_Script->Error());
    const double now = runtime::Time::UnscaledTimeAsDouble();
    // The limit runs from the start of the play, menu included, and ends a play without a result
    // too.
    bool stuck = now - m_PlayStart > kStuck;
    if (GameManager::isFinished() && m_EndedAt < 0.0) m_EndedAt = now;
    // With a tail of 2, a play that finished at 30.0 restarts on the first frame at or after 32.0.
    if ((m_EndedAt >= 0.0 && now - m_EndedAt >= m_Tail) || stuck) {
        ++m_Plays;
        if (GameManager::isCompleted()) ++m_Wins;
        // The retry: the scene reloaded, the script from its beginning.
        if (m_Seed != 0) runtime::Random::InitState(m_Seed);
        // The reload and its frame come after the timing, so they are not in the returned seconds;
        // Restart follows them so the script's clock starts at the new scene.
        engine.Scenes().LoadScene("Main");
        engine.RunFrame();
        Restart();
    }
    return seconds;
}

std::string LevelPlay::FirstError() const {
    auto errors = m_Session->Errors();
    return errors.empty() ? std::string() : errors.front();
}

// Counts the levels of the first group only.
int LevelPlay::LevelCount(const std::filesystem::path& dataDir) {
    levels_test::LevelSession session(dataDir);
    auto container = runtime::Assets::Load<Main::Level::LevelsContainer>(TestLevelOption::kContainerPath);
    if (!container || container->levelsGroup.empty()) throw std::runtime_error("the level container has no group");
    return container->levelsGroup.front().totalLevels();
}

// A missing file gives an empty string, which the constructor replaces with the script that only
// taps start.
std::string LevelPlay::WinningScript(const std::filesystem::path& folder, int level) {
    std::ifstream file(folder / ("level_" + std::to_string(level) + ".win"));
    if (!file) return std::string();
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace level_cost
