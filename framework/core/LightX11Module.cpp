/*
 * Looks up a function in the light X11 module, loading the module only when an X11 display is
 * named.
 */
#include "framework/core/LightX11Module.h"
#include "framework/core/Plugins.h"
#include <cstdlib>
#include <dlfcn.h>

namespace fw {

void* LightX11Entry(const char* name) {
    const char* x11 = std::getenv("DISPLAY");
    // An unset or empty DISPLAY returns null before any module is loaded.
    if (!x11 || !*x11) return nullptr;
    void* module = LoadLibraryModule("fwx11clip");
    return module ? dlsym(module, name) : nullptr;
}

} // namespace fw
