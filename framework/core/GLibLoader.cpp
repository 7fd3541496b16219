/*
 * Opens GLib by soname on first need and binds each function in FW_GLIB_FUNCTIONS through dlsym; a
 * missing library or symbol is fatal. GLib() builds the table once, then sets the loaded flag and
 * attaches the loop sources that were waiting; GLibLoaded only reads that flag.
 */
#include "framework/core/GLibLoader.h"

#include "framework/core/LoopSources.h"
#include "framework/core/RequiredLibrary.h"

#include <atomic>

namespace fw {
namespace {

std::atomic<bool> gLoaded{false};

constexpr const char* kShownAs = "GLib (libglib-2.0.so.0)";

GLibFunctions Load() {
    void* library = OpenRequiredLibrary("libglib-2.0.so.0", kShownAs);
    GLibFunctions f;
// Each name is looked up with its g_ prefix added, e.g. source_attach binds g_source_attach.
#define FW_GLIB_BIND(name)                                                                                   \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(library, "g_" #name));                                 \
    if (!f.name) RequiredLibraryMissing(kShownAs, dlerror());
    FW_GLIB_FUNCTIONS(FW_GLIB_BIND)
#undef FW_GLIB_BIND
    return f;
}

} // namespace

const GLibFunctions& GLib() {
    static const GLibFunctions functions = Load();
    // Sources added before the loop existed go to it now, in the order they were added.
    static const bool attached = [] {
        gLoaded = true;
        loopsources::AttachWaiting(functions);
        return true;
    }();
    (void)attached;
    return functions;
}

bool GLibLoaded() {
    return gLoaded;
}

} // namespace fw
