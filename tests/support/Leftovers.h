// Leftovers of temporary files and folders for the tests of what a writer removes: items
// marked as a writer's own (fw::AtomicFile::MarkAsOwn) by a process that has ended, or by
// this one, which still holds them, and the cases a writer must leave alone.
#pragma once
#include "framework/core/AtomicFile.h"
#include "tests/support/EndedProcess.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

enum class LeftoverKind { File, Folder };

// Makes the item in the folder: a file with a byte in it, or a folder holding "keep.txt".
// The descriptor it is open on, or -1.
inline int MakeItem(const std::string& folder, const std::string& name, LeftoverKind kind) {
    const std::string path = folder + "/" + name;
    if (kind == LeftoverKind::File) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 && write(fd, "x", 1) != 1) return -1;
        return fd;
    }
    if (mkdir(path.c_str(), 0700) != 0) return -1;
    const int keep = open((path + "/keep.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (keep >= 0) close(keep);
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The item made and marked by a child process that then ends, as a writer that died leaves
// it; the mark names `markedAs` (the item's own name unless told). False when it could not be
// made.
inline bool MakeDeadWritersItem(const std::string& folder, const std::string& name, LeftoverKind kind,
                                std::string markedAs = std::string()) {
    if (markedAs.empty()) markedAs = name;
    const pid_t child = fork();
    if (child == 0) {
        const int fd = MakeItem(folder, name, kind);
        if (fd < 0) _exit(1);
        fw::AtomicFile::MarkAsOwn(fd, markedAs);
        _exit(0); // the lock goes with the process
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A name of the writer's exact form for a process that has ended.
inline std::string TemporaryNameOfEnded(const std::string& hex = "0123456789ab") {
    return ".tmp-" + std::to_string(EndedProcessId()) + "-" + hex;
}

} // namespace testsupport
