#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace runtime {
class Engine;
class ScriptedInput;
}  // namespace runtime

namespace soak {

// What one soak run plays and where its files are.
struct SoakOptions {
    int levels = 300;              // plays, alternately won and lost
    int baseline = 20;             // the play after which memory and frame cost are first taken
    double memoryTolerance = 0.10; // allowed growth of resident memory from the baseline to the end
    double frameTolerance = 0.50;  // allowed growth of a level's frame cost from its first plays to its last
    std::filesystem::path scripts; // folder of the winning scripts level_<N>.win
    std::filesystem::path dataDir; // saved files of the run
    int reportEvery = 20;          // a progress line every so many plays
};

// Figures taken after one play.
struct SoakSample {
    int play = 0;
    long residentKb = 0;            // resident set size
    long heapKb = 0;                // bytes handed out by malloc
    double frameMicros = 0.0;       // mean CPU time of the play's frames
    std::map<std::string, size_t> lists;  // sizes of the container's collection lists
    size_t tweensAtLoad = 0;        // tweens playing once the last level had loaded
};

// Plays levels back to back headless through the real screens: StartButton, the level's winning
// script or nothing, the result panel's NextButton or RetryButton, and the scene reload that
// follows; checks for crashes, error lines, memory growth, frame cost drift, and effects that
// outlive their scene (particle emitters, tweens).
class SoakRun {
public:
    explicit SoakRun(SoakOptions options);
    ~SoakRun();

    // Plays every level and prints progress and a summary; true when every check held.
    bool Run(std::ostream& out);

private:
    enum class Phase { WaitLoaded, Playing, WaitPanel, WaitReload };

    void Frame();
    void StartScript(const std::string& text, const std::string& label);
    bool PlayOne(std::ostream& out, int play);
    SoakSample Sample(int play) const;
    std::string WinningScript(const std::string& levelName);

    SoakOptions m_Options;
    std::unique_ptr<runtime::Engine> m_Engine;
    std::unique_ptr<runtime::ScriptedInput> m_Script;
    double m_ScriptStart = 0.0;
    int m_LogToken = 0;
    std::vector<std::string> m_Errors;
    std::vector<std::string> m_Pending;  // log lines since the play's driver last looked
    std::map<std::string, std::string> m_Scripts;
    std::string m_LastPlay;  // "Level7 win"
    std::vector<std::string> m_Mismatches;  // plays whose script gave the other outcome
    size_t m_TweensAtLoad = 0;
    long m_Frames = 0;
    double m_FrameSeconds = 0.0;  // CPU time of all frames
};

}  // namespace soak
