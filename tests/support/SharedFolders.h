#pragma once
// Output folders as users share them (a setgid folder of another group, a folder with default
// ACLs for two users, a sticky 1777 folder), and builds run as those users in child processes
// (the tests run as root), one of them killed midway so that its work folder is left dead.
#include "tests/support/KilledBuild.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Two users with no name on most machines, and a group neither is in.
constexpr uid_t kUserA = 64101, kUserB = 64102;
constexpr gid_t kOtherGroup = 64103;

struct SharedFolderKind {
    const char* what;
    // Makes the folder at the path shared so; false when this machine cannot (no setfacl).
    std::function<bool(const std::string&)> make;
};

inline std::vector<SharedFolderKind> SharedFolderKinds() {
    return {
        {"a setgid folder of another group",
         [](const std::string& path) {
             return chown(path.c_str(), 0, kOtherGroup) == 0 && chmod(path.c_str(), 02777) == 0;
         }},
        {"a folder with default ACLs",
         [](const std::string& path) {
             const std::string users =
                 "u:" + std::to_string(kUserA) + ":rwx,u:" + std::to_string(kUserB) + ":rwx";
             const std::string command = "chmod 0770 '" + path + "' && setfacl -m " + users + ",d:" + users +
                                         ",d:g::rwx,d:o::rx '" + path + "' 2>/dev/null";
             return std::system(command.c_str()) == 0;
         }},
        {"a sticky folder", [](const std::string& path) { return chmod(path.c_str(), 01777) == 0; }},
    };
}

// Makes this process the user's (no supplementary groups, the user's number as its group), as
// a login of that user is: its /proc entries its own (a change of user makes a process
// undumpable, which gives them to root).
inline bool BecomeUser(uid_t user) {
    return setgroups(0, nullptr) == 0 && setresgid(user, user, user) == 0 &&
           setresuid(user, user, user) == 0 && prctl(PR_SET_DUMPABLE, 1) == 0;
}

// Runs the step in a child process as the user; the step's truth as the child's exit code.
// Waits two minutes at most.
inline bool RunAs(uid_t user, const std::function<bool()>& step) {
    const pid_t child = fork();
    if (child == 0) _exit(BecomeUser(user) && step() ? 0 : 1);
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the build as the user and kills it (SIGKILL) once `seen` holds; true when it was
// killed running.
inline bool KillBuildOf(uid_t user, const std::function<void()>& build, const std::function<bool()>& seen) {
    return KillBuildWhen(
        [&] {
            if (BecomeUser(user)) build();
        },
        seen);
}

// The entries directly in the folder whose names begin with the prefix.
inline std::vector<std::string> EntriesStarting(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    std::error_code none;
    for (const auto& e : std::filesystem::directory_iterator(folder, none))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().filename().string());
    return found;
}
