/*
 * Forks a child to run a function and brings its report text and exit code back over a pipe, so a
 * crash ends only the child.
 */
#include "tests/support/ForkedRun.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

ForkedRun RunForked(const std::function<std::string(int report)>& body, bool asOtherUser) {
    ForkedRun run;
    int pipe[2];
    if (::pipe(pipe) != 0) return run;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return run;
    }
    if (child == 0) {
        ::close(pipe[0]);
        // 65534: nobody.
        if (asOtherUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        // _exit ends the child without running the exit handlers it copied from the parent.
        const std::string result = body(pipe[1]);
        (void)::write(pipe[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    // Read to end of file before waitpid: a child blocked on a full pipe would not exit.
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) run.text.append(buffer, static_cast<size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : 0;
    return run;
}

}  // namespace testing_support
