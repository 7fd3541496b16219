#include "runtime/startup/OnDemandLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

[[noreturn]] void CannotBind(const char* soname, const char* what) {
    std::fprintf(stderr, "%s: %s could not be loaded: %s\n", program_invocation_short_name, soname,
                 what ? what : "unknown error");
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void* OnDemandLibrary::Function(const char* name) const {
    void* handle = handle_.load(std::memory_order_acquire);
    if (!handle) {
        // Two threads may both open it: the loader gives both the same copy.
        handle = dlopen(soname_, RTLD_NOW | RTLD_GLOBAL);
        if (!handle) CannotBind(soname_, dlerror());
        handle_.store(handle, std::memory_order_release);
    }
    void* function = dlsym(handle, name);
    if (!function) CannotBind(soname_, dlerror());
    return function;
}
