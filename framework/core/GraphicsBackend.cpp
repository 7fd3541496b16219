/*
 * Loads the fwgtk module once and asks its C entry point for the graphics backend; the result,
 * null included, is kept for every later call.
 */
#include "framework/core/GraphicsBackend.h"
#include "framework/core/Plugins.h"
#include <dlfcn.h>

namespace fw {

GraphicsBackend* GraphicsLibrary() {
    static GraphicsBackend* backend = []() -> GraphicsBackend* {
        void* module = LoadLibraryModule("fwgtk");
        if (!module) return nullptr;
        auto entry = reinterpret_cast<FwGraphicsEntry>(dlsym(module, "fw_graphics_backend_create"));
        return entry ? entry() : nullptr;
    }();
    return backend;
}

} // namespace fw
