#pragma once
// A system library a program needs but opens itself, on first use, instead of naming it for the
// loader (GLib in the core, the maths library and the unwinder in the runtime): opened by its
// soname, so that it is the copy every other library names, with its symbols global, as when a
// program names it, so that a module loaded later finds them. Header-only: the runtime's
// forwarders, which go into programs without the core, use it too.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace fw {

// Ends the program with "<program>: <library> could not be loaded: <reason>": the library, as
// the message names it, or one of its functions is missing, and the caller cannot go on.
[[noreturn]] inline void RequiredLibraryMissing(const char* library, const char* reason) {
    std::fprintf(stderr, "%s: %s could not be loaded: %s\n", program_invocation_short_name, library,
                 reason ? reason : "unknown error");
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

// The library's handle, or the end of the program (RequiredLibraryMissing, under `shownAs`).
inline void* OpenRequiredLibrary(const char* soname, const char* shownAs) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
    if (!handle) RequiredLibraryMissing(shownAs, dlerror());
    return handle;
}

} // namespace fw
