#include "framework/gtk/ToolkitGL.h"
#include "framework/core/System.h"
#include <cstdlib>
#include <dirent.h>
#include <gdk/gdk.h>

namespace fw::gtkb {

namespace {
constexpr const char* kSetting = "GDK_GL";

// True when this process runs one thread: the environment may then be changed without another
// thread reading it meanwhile (a web transfer given up on may still run a thread of its own when
// the display opens later).
bool OneThread() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return false;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count == 1;
}
} // namespace

void ReadToolkitGLSetting() {
    // With other threads running the setting is not made: GL then comes up as in other programs.
    if (fw::DisplayWantsGL() || std::getenv(kSetting) || !OneThread()) return;
    if (setenv(kSetting, "disable", 0) != 0) return;
    gdk_parse_args(nullptr, nullptr); // reads the setting; opens nothing
    unsetenv(kSetting);
}

} // namespace fw::gtkb
