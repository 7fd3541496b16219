/*
 * Loads the toolkit library at most once, on the first call to Display, and hands every later
 * caller the backend it created; DisplayIfOpen never triggers that load, and the GL wish is only
 * stored here.
 */
#include "framework/core/DisplayBackend.h"
#include "framework/core/Plugins.h"
#include "framework/core/System.h"
#include <cstdlib>
#include <dlfcn.h>

namespace fw {
namespace {
bool gTried = false;
bool gWantsGL = true;
DisplayBackend* gBackend = nullptr;
} // namespace

DisplayBackend* Display() {
    if (gTried) return gBackend;
    // Set before any check, so a failed attempt (no display variable, no library, no entry
    // function) is not retried and later calls return null at once.
    gTried = true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return nullptr; // no display: skip loading the toolkit
    void* module = LoadLibraryModule("fwgtk");
    if (!module) return nullptr;
    auto entry = reinterpret_cast<FwDisplayEntry>(dlsym(module, "fw_display_backend_create"));
    if (entry) gBackend = entry();
    return gBackend;
}

DisplayBackend* DisplayIfOpen() {
    return gBackend;
}

bool DisplayAvailable() {
    return Display() != nullptr;
}

void OpenDisplayWithoutGL() {
    gWantsGL = false;
}

bool DisplayWantsGL() {
    return gWantsGL;
}

} // namespace fw
