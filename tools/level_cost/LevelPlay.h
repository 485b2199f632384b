#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runtime {
class Engine;
class ScriptedInput;
}  // namespace runtime

namespace levels_test {
class LevelSession;
}  // namespace levels_test

namespace level_cost {

// Plays one level of the group headless, as ropeguard does (integration layer and immediate-mode
// pass included), with its winning script, over and over: each play starts at the level's first
// frame, presses start, follows the script and ends with the level's result; the scene is then
// reloaded as the retry button does. Only the frames from the start press to the result count.
class LevelPlay {
public:
    // A level index of the group; script is the text of its winning script (empty: start only);
    // a seed other than 0 seeds the random state at the start of every play.
    LevelPlay(const std::filesystem::path& dataDir, int level, const std::string& script, uint64_t seed = 0);
    ~LevelPlay();

    // Runs frames until one of play has run; returns that frame's thread CPU seconds. Each frame
    // before the start press (the start screen) is handed to onMenuFrame after it ran.
    double Frame(const std::function<void()>& onMenuFrame = {});
    // Also counts the frames of that many seconds after the level's result (the win or lose
    // effects and panels) before the retry.
    void SetTail(double seconds) { m_Tail = seconds; }
    // Plays completed so far, and of those the ones the level was won.
    int Plays() const { return m_Plays; }
    int Wins() const { return m_Wins; }
    // The first error or exception line of the run, or empty.
    std::string FirstError() const;

    // The number of levels in the shipped group.
    static int LevelCount(const std::filesystem::path& dataDir);
    // The winning script of a level from a folder of level_<N>.win files, or empty.
    static std::string WinningScript(const std::filesystem::path& folder, int level);

private:
    void Restart();

    std::unique_ptr<levels_test::LevelSession> m_Session;
    std::unique_ptr<runtime::ScriptedInput> m_Script;
    std::string m_ScriptText;
    std::string m_Label;
    double m_ScriptStart = 0.0;
    double m_PlayStart = 0.0;
    double m_Tail = 0.0;
    // Real time the current play ended, or below 0 while it runs.
    double m_EndedAt = -1.0;
    bool m_Playing = false;
    int m_Plays = 0;
    int m_Wins = 0;
    uint64_t m_Seed = 0;
};

// One frame of the engine; its own function so that an instruction counter can count it alone.
void MeasuredFrame(runtime::Engine& engine);
// One frame of the start screen, before the start press; counted apart from the measured frames.
void MenuFrame(runtime::Engine& engine);

// Thread CPU seconds since some fixed point.
double ThreadSeconds();

}  // namespace level_cost
