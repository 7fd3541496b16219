// Runs part of a test in a child process of its own, and hands back what the child wrote to
// its pipe and how it ended.
#pragma once
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct ChildResult {
    std::string output;
    int status = -1; // the wait status; -1 when no child could be made
    bool Succeeded() const { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// work(fd) runs in the child, writes what it has to say to fd, and returns the child's exit code
// (70 when it throws).
template <typename Work> ChildResult RunInChild(Work&& work) {
    ChildResult result;
    int ends[2];
    if (pipe(ends) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        // An exception must not carry the child back into the test program, where it would go
        // on running the remaining tests as a second copy.
        int code = 70;
        try {
            code = work(ends[1]);
        } catch (...) {
        }
        _exit(code);
    }
    close(ends[1]);
    char buffer[4096];
    for (ssize_t got; child > 0 && (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, size_t(got));
    close(ends[0]);
    if (child > 0) waitpid(child, &result.status, 0);
    return result;
}

} // namespace testsupport
