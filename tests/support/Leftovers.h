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
#include <vector>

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

// The cases a writer meets in a folder, one of them its own leftover: how each is made and
// whether the writer removes it.
enum class LeftoverMake { Dead, Alive, Unmarked, MarkedOtherName, HardLinked, LinkToDead, OtherUsers };
struct LeftoverCase {
    const char* what;
    std::string name;
    LeftoverMake make;
    bool removed;
};

inline std::vector<LeftoverCase> LeftoverCases(LeftoverKind kind) {
    using M = LeftoverMake;
    std::vector<LeftoverCase> cases{
        {"the writer's own, the writer ended", TemporaryNameOfEnded("00ff00ff00ff"), M::Dead, true},
        {"the writer's own, the writer at work", ".tmp-" + std::to_string(getpid()) + "-a1b2c3d4e5f6",
         M::Alive, false},
        {"the pattern with other characters",
         kind == LeftoverKind::File ? ".tmp-2024-old-notes.md" : ".tmp-2024-old-versions", M::Unmarked,
         false},
        {"the exact form, unmarked", ".tmp-99999-abcdef012345", M::Unmarked, false},
        {"the exact form of a process that ended, unmarked", TemporaryNameOfEnded(), M::Unmarked, false},
        {"upper-case hex digits", TemporaryNameOfEnded("ABCDEF012345"), M::Dead, false},
        {"marked with another name", TemporaryNameOfEnded("0a0a0a0a0a0a"), M::MarkedOtherName, false},
        {"a link to a leftover elsewhere", TemporaryNameOfEnded("bbbbbbbbbbbb"), M::LinkToDead, false},
        {"another user's", TemporaryNameOfEnded("cccccccccccc"), M::OtherUsers, false},
    };
    if (kind == LeftoverKind::File)
        cases.push_back({"a second name", TemporaryNameOfEnded("ba9876543210"), M::HardLinked, false});
    return cases;
}

// Whether the case can be made here: another user's item needs root.
inline bool LeftoverMadeHere(const LeftoverCase& c) {
    return c.make != LeftoverMake::OtherUsers || geteuid() == 0;
}

// Makes the case's item in the folder (a link leads into `elsewhere`); an item the writer at
// work holds stays open, its descriptor put in `held`. False when it could not be made.
inline bool MakeLeftover(const LeftoverCase& c, LeftoverKind kind, const std::string& folder,
                         const std::string& elsewhere, std::vector<int>& held) {
    const std::string path = folder + "/" + c.name;
    switch (c.make) {
    case LeftoverMake::Dead:
        return MakeDeadWritersItem(folder, c.name, kind);
    case LeftoverMake::Alive:
        held.push_back(MakeItem(folder, c.name, kind));
        fw::AtomicFile::MarkAsOwn(held.back(), c.name);
        return held.back() >= 0;
    case LeftoverMake::Unmarked:
        return close(MakeItem(folder, c.name, kind)) == 0;
    case LeftoverMake::MarkedOtherName:
        return MakeDeadWritersItem(folder, c.name, kind, ".tmp-1-0123456789ab");
    case LeftoverMake::HardLinked:
        return MakeDeadWritersItem(folder, c.name, kind) &&
               link(path.c_str(), (folder + "/second-name").c_str()) == 0;
    case LeftoverMake::LinkToDead:
        return MakeDeadWritersItem(elsewhere, c.name, kind) &&
               symlink((elsewhere + "/" + c.name).c_str(), path.c_str()) == 0;
    case LeftoverMake::OtherUsers:
        return !LeftoverMadeHere(c) ||
               (MakeDeadWritersItem(folder, c.name, kind) && lchown(path.c_str(), 65534, 65534) == 0);
    }
    return false;
}

} // namespace testsupport
