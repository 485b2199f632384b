#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace hardening_test {

// How a child process ended.
struct ChildResult {
    bool killed = false;      // ended by our SIGKILL
    bool signalled = false;   // ended by any signal (a crash when not killed by us)
    int signal = 0;
    int exitCode = -1;
    std::string out;          // everything it wrote to stdout
    std::string err;          // everything it wrote to stderr
};

// Runs a program with arguments; when killAfter is positive, sends SIGKILL after that long
// (if it is still running). stdout and stderr are collected.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     std::chrono::microseconds killAfter = std::chrono::microseconds(0));
// The same for a program of the host (a shell, say), which never goes through a cross build's
// emulator.
ChildResult RunNativeChild(const std::string& program, const std::vector<std::string>& args);

// A child process that runs while the test goes on, its output going to files; killed when the
// object goes if it still runs.
class RunningChild {
public:
    RunningChild(const std::string& program, const std::vector<std::string>& args, const std::string& outputFile);
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    // True while the process runs.
    bool Running();
    // Kills it (if it still runs) and tells how it ended.
    ChildResult Stop();

private:
    int m_Pid = -1;
    bool m_Ended = false;
    ChildResult m_Result;
};

// The emulator command a cross build runs its programs with, as words; empty in a native build.
std::vector<std::string> ChildEmulator();
// The path of the ropeguard executable of this build.
std::string RopeguardExe();
// The assets folder the tests use.
std::string AssetsDir();
// The source tree's root.
std::string SourceDir();

}  // namespace hardening_test
