#pragma once
// What the tests of builds killed with SIGKILL share: a ramfs mounted for a test (a file
// system that keeps no user extended attributes), a build run in a child process that is
// killed once a state of the build is seen, and looks for anything a build leaves behind
// (the names a folder holds among them).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A ramfs mounted at the folder while the object lives (root only; `mounted` says whether it
// is there and keeps no user extended attribute).
struct RamfsMount {
    explicit RamfsMount(std::string at) : path(std::move(at)) {
        std::filesystem::create_directories(path);
        if (geteuid() != 0 || mount("ramfs", path.c_str(), "ramfs", 0, "mode=0755") != 0) return;
        mounted = true;
        const std::string probe = path + "/probe";
        std::ofstream(probe).put('x');
        keepsNoUserAttributes = setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0;
        std::filesystem::remove(probe);
    }
    ~RamfsMount() {
        if (mounted) umount2(path.c_str(), MNT_DETACH);
    }
    std::string path;
    bool mounted = false;
    bool keepsNoUserAttributes = false;
};

// Runs the build in a child process and kills it (SIGKILL) once `seen` holds (looked at every
// millisecond, a minute at most) or the build has ended. True when it was killed running.
inline bool KillBuildWhen(const std::function<void()>& build, const std::function<bool()>& seen) {
    const pid_t child = fork();
    if (child == 0) {
        build();
        _exit(0);
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!seen() && std::chrono::steady_clock::now() < end && waitpid(child, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// Waits (ten seconds at most) until the lock of the file or folder at the path, if there is
// one, is free: a process the killed build had just started holds it until that process runs
// its program (which closes it) or ends with the build.
inline void AwaitFreeLock(const std::string& path) {
    if (path.empty()) return;
    for (int i = 0; i < 10000; ++i) {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const bool free = fd < 0 || flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) close(fd);
        if (free) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Whether the process runs (an ended one not yet reaped counts as ended).
inline bool ProcessRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close != std::string::npos && text.size() > close + 2 && text[close + 2] != 'Z';
}

// Waits (ten seconds at most) for the process to end; true when it did.
inline bool ProcessEnds(pid_t pid) {
    for (int i = 0; i < 10000 && ProcessRuns(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !ProcessRuns(pid);
}

// The first entry under the folder (links not followed) whose name begins with one of the
// prefixes; empty when there is none.
inline std::string LeftBehind(const std::string& folder, std::initializer_list<const char*> prefixes) {
    std::error_code none;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, none);
         it != std::filesystem::recursive_directory_iterator(); it.increment(none)) {
        const std::string name = it->path().filename().string();
        for (const char* prefix : prefixes)
            if (name.rfind(prefix, 0) == 0) return it->path().string();
    }
    return std::string();
}

// The path of the first entry directly in the folder whose name begins with the prefix.
inline std::string EntryStarting(const std::string& folder, const std::string& prefix) {
    std::error_code none;
    for (const auto& e : std::filesystem::directory_iterator(folder, none))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return e.path().string();
    return std::string();
}

// The names in the folder, sorted.
inline std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
