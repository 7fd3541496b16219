#include "framework/gtk/ToolkitGL.h"
#include "framework/core/System.h"
#include <cstdlib>

namespace fw::gtkb {

namespace {
constexpr const char* kSetting = "GDK_GL";
} // namespace

ToolkitGLOffWhileStarting::ToolkitGLOffWhileStarting() {
    if (fw::DisplayWantsGL() || std::getenv(kSetting)) return;
    set_ = setenv(kSetting, "disable", 0) == 0;
}

ToolkitGLOffWhileStarting::~ToolkitGLOffWhileStarting() {
    if (set_) unsetenv(kSetting);
}

} // namespace fw::gtkb
