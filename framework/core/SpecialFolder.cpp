// The special folders and the running program's own path.
#include "framework/core/FolderItem.h"
#include "framework/core/GLibLoader.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fw {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    // Without HOME, the home folder of the effective user's password entry; "/" when neither gives
    // one.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// An absolute path from the environment, else the fallback.
std::string AbsoluteOr(const std::string& value, const std::string& fallback) {
    // An empty or relative value is ignored, as the XDG rules require for these variables.
    return !value.empty() && value[0] == '/' ? value : fallback;
}

} // namespace

Text ExecutablePath() {
    std::vector<char> buf(4096);
    for (;;) {
        // A result that fills the buffer may have been cut short, so the buffer doubles and the
        // read is tried again; a failed read gives an empty Text.
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return Text();
        if (static_cast<size_t>(n) < buf.size()) return Text(std::string(buf.data(), static_cast<size_t>(n)));
        buf.resize(buf.size() * 2);
    }
}

namespace SpecialFolder {

FolderItemPtr Desktop() {
    const char* desktop = GLib().get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
    // GLib's desktop folder when it is absolute, else "Desktop" in the home folder.
    return std::make_shared<FolderItem>(AbsoluteOr(desktop ? desktop : "", HomeFolder() + "/Desktop"));
}

FolderItemPtr Preferences() {
    return std::make_shared<FolderItem>(
        AbsoluteOr(Environment("XDG_CONFIG_HOME"), HomeFolder() + "/.config"));
}

FolderItemPtr System() {
    return std::make_shared<FolderItem>("/usr");
}

FolderItemPtr ApplicationFolder() {
    const std::string exe = ExecutablePath().Bytes();
    if (exe.empty()) return nullptr;
    // The folder holding the executable; null when its path cannot be read.
    return FolderItem(exe).Parent();
}

FolderItemPtr Temporary() {
    return std::make_shared<FolderItem>(AbsoluteOr(Environment("TMPDIR"), "/tmp"));
}

} // namespace SpecialFolder
} // namespace fw
