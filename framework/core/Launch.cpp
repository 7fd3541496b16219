// Starting programs and opening documents and URLs, always through argument vectors.
#include "framework/core/FolderItem.h"

#include <glib.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Starts argv[0] with the arguments, without a shell and without waiting. GLib spawns
// through an intermediate child, so the program is detached and never left a zombie.
int SpawnDetached(const std::vector<std::string>& args, bool searchPath) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    const GSpawnFlags flags = searchPath ? G_SPAWN_SEARCH_PATH : G_SPAWN_DEFAULT;
    if (g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, &error)) return 0;
    const int code = ErrnoOf(error);
    g_error_free(error);
    return code;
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
    lastError_ = SpawnDetached({"xdg-open", path_}, true);
    return lastError_ == 0;
}

bool FolderItem::LaunchProgram(const Text& arguments) const {
    std::vector<std::string> args{path_};
    if ((lastError_ = ProgramError(path_)) != 0) return false;
    if (!ParseArguments(arguments, args)) {
        lastError_ = EINVAL;
        return false;
    }
    lastError_ = SpawnDetached(args, false);
    return lastError_ == 0;
}

bool FolderItem::OpenWithDefaultHandler() const {
    lastError_ = SpawnDetached({"xdg-open", path_}, true);
    return lastError_ == 0;
}

bool ShowURL(const Text& url) {
    const std::string u = url.ToUTF8();
    // A leading "-" would be read as an option of the opener.
    if (u.empty() || u[0] == '-' || u.find('\0') != std::string::npos) return false;
    return SpawnDetached({"xdg-open", u}, true) == 0;
}

} // namespace fw
