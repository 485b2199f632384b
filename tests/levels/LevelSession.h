#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace runtime {
class Engine;
class ScriptedInput;
}  // namespace runtime

namespace levels_test {

// The game as ropeguard runs it, in process and headless: every library registered, the
// integration layer on the start-up hook, the immediate-mode pass, "Loading" forwarding to
// "Main", optional scripted input.
class LevelSession {
public:
    // A session saving under dataDir; level >= 0 plays that level index in testing mode; screen
    // is the headless screen size ("WxH").
    LevelSession(const std::filesystem::path& dataDir, int level = -1, const std::string& screen = "1080x1920");
    ~LevelSession();

    // Plays a script (the text of a .win file).
    void UseScript(const std::string& text, const std::string& label);
    // Loads "Loading" and runs frames until it has forwarded to "Main".
    void Begin();
    // Loads another first scene and runs its first frame.
    void BeginScene(const std::string& scene);
    // Runs frames.
    void Frames(int count);
    // Runs until the given seconds of game time since Begin.
    void RunUntil(double seconds);
    // Runs until the level's failed or completed record is logged, or at most the given seconds.
    void RunUntilLevelEnds(double seconds);

    runtime::Engine& Get() { return *m_Engine; }
    // Every log line since the session began.
    const std::vector<std::string>& Lines() const { return m_Lines; }
    // True when some log line contains the text.
    bool Logged(const std::string& text) const;
    // Error and exception lines.
    std::vector<std::string> Errors() const { return m_Errors; }
    // Warning lines.
    std::vector<std::string> Warnings() const { return m_Warnings; }
    // The script's failure, or empty.
    std::string ScriptError() const;

private:
    std::unique_ptr<runtime::Engine> m_Engine;
    std::unique_ptr<runtime::ScriptedInput> m_Script;
    std::vector<std::string> m_Lines;
    std::vector<std::string> m_Errors;
    std::vector<std::string> m_Warnings;
    int m_LogToken = 0;
    double m_Start = 0.0;
};

// The text of a file of the source tree (tests/levels/level_0.win ...).
std::string SourceText(const std::string& relative);

// The number of levels the game ships: the first group of the main scene's container.
int ShippedLevels();

}  // namespace levels_test
