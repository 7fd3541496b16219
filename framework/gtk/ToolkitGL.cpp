#include "framework/gtk/ToolkitGL.h"
#include "framework/core/System.h"
#include <cstdlib>
#include <gdk/gdk.h>

namespace fw::gtkb {

namespace {
constexpr const char* kSetting = "GDK_GL";
} // namespace

void ReadToolkitGLSetting() {
    if (fw::DisplayWantsGL() || std::getenv(kSetting)) return;
    if (setenv(kSetting, "disable", 0) != 0) return;
    gdk_parse_args(nullptr, nullptr); // reads the setting; opens nothing
    unsetenv(kSetting);
}

} // namespace fw::gtkb
