// Starting programs and opening documents and URLs, always through argument vectors.
#include "framework/core/FolderItem.h"

#include <glib.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fw {
namespace {

int ErrnoOf(const GError* error) {
    if (error->domain != G_SPAWN_ERROR) return EIO;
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

// Starts argv[0], found on PATH, with the arguments, without a shell and without waiting.
// GLib spawns through an intermediate child, so the program is detached and never left a
// zombie. (Only for the desktop's opener: GLib hands a file it cannot execute to /bin/sh.)
int SpawnFromPath(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    if (g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error))
        return 0;
    const int code = ErrnoOf(error);
    g_error_free(error);
    return code;
}

// Reaps a started program when it ends, so that it never lingers as a zombie.
void ReapWhenDone(GPid pid, gint, gpointer) {
    g_spawn_close_pid(pid);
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
    g_child_watch_add(pid, ReapWhenDone, nullptr);
    return 0;
}

// Splits an argument text by the shell's quoting rules only; nothing is expanded or run.
bool ParseArguments(const Text& arguments, std::vector<std::string>& out) {
    const std::string text = arguments.ToUTF8();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    gint argc = 0;
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(text.c_str(), &argc, &argv, nullptr)) return false;
    for (gint i = 0; i < argc; ++i)
        out.emplace_back(argv[i]);
    g_strfreev(argv);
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
    lastError_ = SpawnFromPath({"xdg-open", path_});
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
