/*
 * Plays a level's input script in headless child processes, one per seed, and turns what each left
 * behind into a line of text. Start launches the runs together and returns without waiting;
 * Results polls them and gives its lines once the last has ended. Running only reads the flags
 * that Reap sets, so it stays true until Results is called after the children exit. Logs, errors
 * and save data go into one temporary folder, which lasts until the next Start or the destructor.
 */
#include "game/editor/WinReplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "runtime/assets/FileSystem.h"

// POSIX leaves this declaration to the program; it is passed on so that the children inherit the
// editor's environment.
extern char** environ;

namespace Main::Editor {

namespace {

// Game seconds a replay runs: the script's last step plus this, long enough for any level to end.
constexpr double kSecondsAfterLastStep = 40.0;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Starts the game as a child with its output to /dev/null and its errors into a file.
bool SpawnChild(const std::string& executable, std::vector<char*>& argv, const std::string& errors, pid_t& pid) {
#if defined(__ANDROID__)
    // bionic has posix_spawn from API 28 on, and on a phone the game is a library, not a program to
    // start: the replays are a desktop feature.
    (void)executable, (void)argv, (void)errors, (void)pid;
    return false;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The path is used as given, without a search through PATH. posix_spawn returns an error
    // number instead of setting errno, so zero means the child was started.
    int failed = ::posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0;
#endif
}

}  // namespace

// The order matters: the kill keeps the blocking wait short, and the wait makes sure no child is
// still writing when the folder is removed. The pid check is needed because kill with -1 would
// signal every process it may reach.
WinReplay::~WinReplay() {
    for (Run& run : m_Runs)
        if (!run.done && run.pid > 0) ::kill(run.pid, SIGKILL);
    Reap(true);
    std::error_code ignored;
    if (!m_Folder.empty()) std::filesystem::remove_all(m_Folder, ignored);
}

bool WinReplay::Start(const std::string& executable, const std::string& assets, int level, const std::string& script,
                      const std::vector<uint64_t>& seeds, std::string& why) {
    if (Running()) {
        why = "a replay is still going";
        return false;
    }
    auto text = runtime::FileSystem::ReadText(script);
    if (!text) {
        why = "no winning script at " + script;
        return false;
    }
    // The last step names where a lost play went astray when every step ran.
    double lastTime = 0.0;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string body = line.substr(0, line.find('#'));
        std::istringstream words(body);
        double time = 0.0;
        if (!(words >> time)) continue;
        lastTime = time;
        m_LastStep = "line " + std::to_string(number) + ": " + body.substr(0, body.find_last_not_of(" \t") + 1);
    }
    std::error_code error;
    if (!m_Folder.empty()) std::filesystem::remove_all(m_Folder, error);
    // mkdtemp writes the real name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/rg-replay-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        why = "cannot make a folder for the replays";
        return false;
    }
    m_Folder = pattern;
    m_Script = script;
    m_Runs.clear();
    const std::string seconds = std::to_string(lastTime + kSecondsAfterLastStep);
    for (uint64_t seed : seeds) {
        Run run;
        run.seed = seed;
        // Seed 2 gets "seed2" as its save folder, with "seed2.log" and "seed2.err" beside it. The
        // seed alone tells these names apart, so the seeds should differ.
        const std::string stem = m_Folder + "/seed" + std::to_string(seed);
        run.log = stem + ".log";
        run.err = stem + ".err";
        std::vector<std::string> args = {executable, "--headless", "--assets", assets, "--level", std::to_string(level),
                                         "--input", script, "--seed", std::to_string(seed), "--data-dir", stem,
                                         "--seconds", seconds, "--log", run.log};
        // The pointers refer to the buffers inside args, which must stay unchanged until the child
        // is started. The closing null marks the end of the list.
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (!SpawnChild(executable, argv, run.err, run.pid)) {
            why = "cannot start " + executable;
            return false;
        }
        m_Runs.push_back(run);
    }
    return true;
}

// Collects ended children, either blocking or just looking. Runs already done are skipped, because
// a reaped pid may since belong to another process.
void WinReplay::Reap(bool wait) {
    for (Run& run : m_Runs) {
        if (run.done || run.pid <= 0) continue;
        int status = 0;
        pid_t ended = ::waitpid(run.pid, &status, wait ? 0 : WNOHANG);
        // Without waiting, 0 means the child is still going. An error counts as ended too;
        // otherwise Running would stay true for a child that can no longer be waited for.
        if (ended == run.pid || ended < 0) {
            run.done = true;
            run.status = status;
        }
    }
}

bool WinReplay::Running() const {
    for (const Run& run : m_Runs)
        if (!run.done) return true;
    return false;
}

// The checks go from the most specific cause to the vaguest. The log is read before the exit
// status, so a run that logged its result and then crashed is reported by that result.
std::string WinReplay::Describe(const Run& run) const {
    const std::string seed = "seed " + std::to_string(run.seed) + ": ";
    const std::string log = runtime::FileSystem::ReadText(run.log).value_or("");
    const std::string err = runtime::FileSystem::ReadText(run.err).value_or("");
    // A step that could not be played (its target gone or renamed) names its own line.
    size_t step = err.find("input script line ");
    if (step != std::string::npos) return seed + "step failed: " + err.substr(step, err.find('\n', step) - step);
    if (Contains(log, "ProgressionStatus: Completed")) return seed + "won";
    if (Contains(log, "ProgressionStatus: Failed"))
        return seed + "lost after every step of " + m_Script + " ran (the last, " + m_LastStep + ")";
    if (WIFSIGNALED(run.status)) return seed + "the run crashed (signal " + std::to_string(WTERMSIG(run.status)) + ")";
    std::string first = err.substr(0, err.find('\n'));
    return seed + "the level did not end" + (first.empty() ? std::string() : ": " + first);
}

// The lines are handed out once: clearing the runs makes the next call return nothing until
// another Start.
std::vector<std::string> WinReplay::Results() {
    Reap(false);
    if (m_Runs.empty() || Running()) return {};
    std::vector<std::string> lines;
    for (const Run& run : m_Runs) lines.push_back(Describe(run));
    m_Runs.clear();
    return lines;
}

}  // namespace Main::Editor
