#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Main::Editor {

// A level's winning script replayed after a save: one headless child run of the game per seed,
// side by side, each with a fresh save folder; what each run showed is read from its log once
// every run has ended.
class WinReplay {
public:
    WinReplay() = default;
    WinReplay(const WinReplay&) = delete;
    WinReplay& operator=(const WinReplay&) = delete;
    // Ends and reaps the runs still going.
    ~WinReplay();

    // Starts the runs of the script on level index `level` with the assets at `assets`; false
    // with the reason when a run cannot start.
    bool Start(const std::string& executable, const std::string& assets, int level, const std::string& script,
               const std::vector<uint64_t>& seeds, std::string& why);
    // True while a run is going.
    bool Running() const;
    // Once every run has ended: one line per seed ("seed 2: won", or what went wrong and at which
    // step); empty while runs are going or when none was started.
    std::vector<std::string> Results();

private:
    struct Run {
        pid_t pid = -1;
        uint64_t seed = 0;
        std::string log;
        std::string err;
        int status = 0;
        bool done = false;
    };
    void Reap(bool wait);
    std::string Describe(const Run& run) const;

    std::vector<Run> m_Runs;
    std::string m_Folder;
    std::string m_Script;
    std::string m_LastStep;
};

}  // namespace Main::Editor
