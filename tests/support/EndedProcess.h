// The process id of a process that has already ended, for tests of leftovers named after a
// writer that died: a child that exits at once, waited for.
#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Returns the ended child's id, or -1 when no child could be made.
inline pid_t EndedProcessId() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    if (child > 0) waitpid(child, nullptr, 0);
    return child;
}

} // namespace testsupport
