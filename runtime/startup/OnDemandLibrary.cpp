#include "runtime/startup/OnDemandLibrary.h"

#include "framework/core/RequiredLibrary.h"

void* OnDemandLibrary::Function(const char* name) const {
    void* handle = handle_.load(std::memory_order_acquire);
    if (!handle) {
        // Two threads may both open it: the loader gives both the same copy.
        handle = fw::OpenRequiredLibrary(soname_, soname_);
        handle_.store(handle, std::memory_order_release);
    }
    void* function = dlsym(handle, name);
    if (!function) fw::RequiredLibraryMissing(soname_, dlerror());
    return function;
}
