/*
 * Starts child processes for the tests and reports how they ended. Both ways of running one go
 * through the same fork and exec step and differ in what they hand it as redirect: the blocking
 * run sends output into two pipes and drains them until both close, while the background child
 * writes to a file and is polled or stopped later. In either case the child is reaped here, and
 * its wait status becomes the result.
 */
#include "tests/hardening/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace hardening_test {

namespace {

// A child that runs longer than this is stuck; it is killed and reported as such.
constexpr auto kHangLimit = std::chrono::seconds(120);

#ifndef ROPEGUARD_CHILD_EMULATOR
#define ROPEGUARD_CHILD_EMULATOR ""
#endif

// Starts the program (through the cross build's emulator when emulated, as ctest runs the tests);
// the child points its output where redirect says before it becomes the program.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::function<void()>& redirect,
            bool emulated = true) {
    // With an emulator its first word is what gets executed, and the program's path becomes one of
    // its arguments.
    std::vector<std::string> words = emulated ? ChildEmulator() : std::vector<std::string>{};
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of words, so words must not change from here on. The
    // list is built before the fork, leaving the child little to do but redirect and exec.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only the child gets here. If exec fails it leaves with 127 through _exit, which skips
        // the exit handlers and stdio buffers copied from the parent.
        redirect();
        ::execv(words.front().c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace

std::vector<std::string> ChildEmulator() {
    // The build gives the words separated by '|'.
    std::vector<std::string> words;
    std::string all = ROPEGUARD_CHILD_EMULATOR;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('|', start);
        if (end == std::string::npos) end = all.size();
        // Empty words are dropped: "a||b" gives "a" and "b".
        if (end > start) words.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

namespace {

ChildResult Run(const std::string& program, const std::vector<std::string>& args, std::chrono::microseconds killAfter,
                bool emulated) {
    int out[2];
    int err[2];
    // Close-on-exec keeps the original pipe ends out of the program; the copies dup2 makes on
    // stdout and stderr lack the flag and survive. The parent closes its write ends after the
    // fork, or it would never see end of file.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = Spawn(
        program, args,
        [&] {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
        },
        emulated);
    ::close(out[1]);
    ::close(err[1]);

    ChildResult result;
    const auto start = std::chrono::steady_clock::now();
    // A requested kill time replaces the hang limit rather than adding to it.
    const auto killAt = killAfter.count() > 0 ? start + killAfter : start + kHangLimit;
    bool sentKill = false;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    // Both pipes are drained together, as a child blocked on a full pipe would never finish. The
    // loop goes on after a kill too, so output already written is kept.
    while (open > 0) {
        auto now = std::chrono::steady_clock::now();
        if (!sentKill && now >= killAt) {
            ::kill(pid, SIGKILL);
            sentKill = true;
        }
        // The cast drops part of a millisecond, so one is added: with 2500 us left it waits 3 ms
        // instead of waking just before the moment and spinning.
        int wait = sentKill ? 1000
                            : static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now).count()) + 1;
        // An interrupted poll lands here; the next round works out the wait afresh.
        if (::poll(fds, 2, wait) < 0) continue;
        for (auto& fd : fds) {
            if (fd.fd < 0 || fd.revents == 0) continue;
            char buffer[4096];
            ssize_t got = ::read(fd.fd, buffer, sizeof buffer);
            if (got > 0) {
                (fd.fd == out[0] ? result.out : result.err).append(buffer, static_cast<size_t>(got));
            } else {
                ::close(fd.fd);
                // poll ignores negative descriptors, so the finished pipe no longer wakes the
                // loop.
                fd.fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
        result.signalled = true;
        result.signal = WTERMSIG(status);
        // A child that exited before the signal took effect is not counted as killed, even though
        // the signal was sent.
        result.killed = sentKill && result.signal == SIGKILL;
    } else if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    if (sentKill && killAfter.count() <= 0) result.err += "\n(killed: ran longer than the hang limit)";
    return result;
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     std::chrono::microseconds killAfter) {
    return Run(program, args, killAfter, true);
}

ChildResult RunNativeChild(const std::string& program, const std::vector<std::string>& args) {
    return Run(program, args, std::chrono::microseconds(0), false);
}

RunningChild::RunningChild(const std::string& program, const std::vector<std::string>& args,
                           const std::string& outputFile) {
    // stdout and stderr share one open file, so their output is interleaved in it. This runs in
    // the child, and the file is emptied first.
    m_Pid = Spawn(program, args, [&outputFile] {
        int file = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file >= 0) {
            ::dup2(file, STDOUT_FILENO);
            ::dup2(file, STDERR_FILENO);
        }
    });
}

RunningChild::~RunningChild() { Stop(); }

bool RunningChild::Running() {
    // Once reaped, the pid may belong to another process, so it must not be waited for or
    // signalled again.
    if (m_Ended) return false;
    int status = 0;
    if (::waitpid(m_Pid, &status, WNOHANG) != m_Pid) return true;
    m_Ended = true;
    if (WIFSIGNALED(status)) {
        m_Result.signalled = true;
        m_Result.signal = WTERMSIG(status);
    } else if (WIFEXITED(status)) {
        m_Result.exitCode = WEXITSTATUS(status);
    }
    return false;
}

ChildResult RunningChild::Stop() {
    // A child that already ended keeps its own status. Later calls, the destructor's included,
    // just return the stored result.
    if (Running()) {
        ::kill(m_Pid, SIGKILL);
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Ended = true;
        m_Result.killed = true;
        m_Result.signalled = true;
        m_Result.signal = SIGKILL;
    }
    return m_Result;
}

std::string RopeguardExe() { return ROPEGUARD_EXE; }

std::string AssetsDir() {
    if (const char* assets = std::getenv("ROPEGUARD_ASSETS")) return assets;
    // Built on SourceDir(), so overriding the source root moves the assets as well unless they
    // have their own override.
    return SourceDir() + "/assets";
}

std::string SourceDir() {
    if (const char* source = std::getenv("ROPEGUARD_SOURCE")) return source;
    return ROPEGUARD_SOURCE_DIR;
}

}  // namespace hardening_test
