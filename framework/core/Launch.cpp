// Starting programs and opening documents and URLs, always through argument vectors.
#include "framework/core/Application.h"
#include "framework/core/FolderItem.h"
#include "framework/core/GLibLoader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fw {
namespace {

int ErrnoOf(const GError* error) {
    if (error->domain != GLib().spawn_error_quark()) return EIO;
    switch (error->code) {
    case G_SPAWN_ERROR_NOENT:
        return ENOENT;
    case G_SPAWN_ERROR_ACCES:
    case G_SPAWN_ERROR_PERM:
        return EACCES;
    default:
        return EIO;
    }
}

// GLib's spawn leaves the ignored SIGXFSZ to the program it starts: the child gets the default back
// before it runs the program.
void DefaultSignalsInChild(gpointer) {
    RestoreDefaultSignals();
}

// Starts argv[0], found on PATH, with the arguments, without a shell and without waiting.
// GLib spawns through an intermediate child, so the program is detached and never left a
// zombie. (Only for the desktop's opener: GLib hands a file it cannot execute to /bin/sh.)
int SpawnFromPath(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    if (GLib().spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, DefaultSignalsInChild, nullptr,
                           nullptr, &error))
        return 0;
    const int code = ErrnoOf(error);
    GLib().error_free(error);
    return code;
}

// Reaps a started program when it ends, so that it never lingers as a zombie.
void ReapWhenDone(GPid pid, gint, gpointer) {
    GLib().spawn_close_pid(pid);
}

// How long the desktop's opener is given to say whether it found anything to open the path
// with. An opener that is still running by then has started something (some run the
// application in their own process until it closes): it is left to run and reaped later.
constexpr int kOpenerVerdictMs = 3000;

// Waits up to the opener's time for the child to end; its wait status, or nullopt while
// it still runs. A child that cannot be waited for (reaped elsewhere) counts as one that
// ended well: nothing says that it failed.
std::optional<int> WaitBriefly(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenerVerdictMs);
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) {
            if (pidfd >= 0) close(pidfd);
            return ended == pid ? std::optional<int>(status) : std::optional<int>(0);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (pidfd >= 0) {
            pollfd ready{pidfd, POLLIN, 0};
            poll(&ready, 1, static_cast<int>(left.count()));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(left.count(), 10)));
        }
    }
    if (pidfd >= 0) close(pidfd);
    return std::nullopt;
}

// Hands the path to the desktop's opener and waits briefly for its verdict: 0 when it
// opened the path or is still at it, else why not (the opener's own exit codes: 2 the path
// is missing, 5 it may not be read, any other: nothing could open it).
int OpenAndWait(const std::string& path) {
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(path.c_str()), nullptr};
    GError* error = nullptr;
    GPid pid = 0;
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
    if (!GLib().spawn_async(nullptr, argv.data(), nullptr, flags, DefaultSignalsInChild, nullptr, &pid,
                            &error)) {
        const int code = ErrnoOf(error);
        GLib().error_free(error);
        return code;
    }
    const std::optional<int> status = WaitBriefly(pid);
    if (!status) {
        GLib().child_watch_add(pid, ReapWhenDone, nullptr);
        return 0;
    }
    if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return 0;
    if (WIFEXITED(*status) && WEXITSTATUS(*status) == 2) return ENOENT;
    if (WIFEXITED(*status) && WEXITSTATUS(*status) == 5) return EACCES;
    return ENOEXEC;
}

// The child starts as GLib's spawn would start it: standard input from /dev/null, no
// descriptor but the standard three, default signal handling and nothing blocked.
struct ChildSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    ChildSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~ChildSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ChildSetup(const ChildSetup&) = delete;
    ChildSetup& operator=(const ChildSetup&) = delete;
};

// Starts the program at argv[0] itself, without a shell and without waiting. A file the
// system cannot execute (no program, a script without "#!") is never handed to a shell:
// it fails with the system's own reason (ENOEXEC).
int SpawnProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ChildSetup setup;
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0) return error;
    GLib().child_watch_add(pid, ReapWhenDone, nullptr);
    return 0;
}

// Splits an argument text by the shell's quoting rules only; nothing is expanded or run.
bool ParseArguments(const Text& arguments, std::vector<std::string>& out) {
    const std::string text = arguments.ToUTF8();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    gint argc = 0;
    gchar** argv = nullptr;
    if (!GLib().shell_parse_argv(text.c_str(), &argc, &argv, nullptr)) return false;
    for (gint i = 0; i < argc; ++i)
        out.emplace_back(argv[i]);
    GLib().strfreev(argv);
    return true;
}

// 0 when the path names a regular file this user may execute, else why not.
int ProgramError(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) return EACCES;
    return 0;
}

} // namespace

bool FolderItem::Launch(const Text& arguments) const {
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0) {
        lastError_ = errno;
        return false;
    }
    if (ProgramError(path_) == 0) return LaunchProgram(arguments);
    lastError_ = OpenAndWait(path_);
    return lastError_ == 0;
}

bool FolderItem::LaunchProgram(const Text& arguments) const {
    std::vector<std::string> args{path_};
    if ((lastError_ = ProgramError(path_)) != 0) return false;
    if (!ParseArguments(arguments, args)) {
        lastError_ = EINVAL;
        return false;
    }
    lastError_ = SpawnProgram(args);
    return lastError_ == 0;
}

bool FolderItem::OpenWithDefaultHandler() const {
    lastError_ = SpawnFromPath({"xdg-open", path_});
    return lastError_ == 0;
}

bool ShowURL(const Text& url) {
    const std::string u = url.ToUTF8();
    // A leading "-" would be read as an option of the opener.
    if (u.empty() || u[0] == '-' || u.find('\0') != std::string::npos) return false;
    return SpawnFromPath({"xdg-open", u}) == 0;
}

} // namespace fw
