#include "framework/core/GLibLoader.h"

#include "framework/core/LoopSources.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace fw {
namespace {

std::atomic<bool> gLoaded{false};

[[noreturn]] void CannotLoad(const char* what) {
    std::fprintf(stderr, "%s: GLib (libglib-2.0.so.0) could not be loaded: %s\n",
                 program_invocation_short_name, what ? what : "unknown error");
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

GLibFunctions Load() {
    // Global, as when a program links it: a module loaded later finds its symbols.
    void* library = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!library) CannotLoad(dlerror());
    GLibFunctions f;
#define FW_GLIB_BIND(name)                                                                                   \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(library, "g_" #name));                                 \
    if (!f.name) CannotLoad(dlerror());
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
