/*
 * Finds the HTTP backend by loading its module, looking up the entry function and keeping what it
 * returns.
 */
#include "framework/core/HttpBackendModule.h"

#include "framework/core/Plugins.h"

#include <dlfcn.h>

namespace fw {

HttpBackend* LoadedHttpBackend() {
    // The static is initialized once, so a failed load stays null for the rest of the process.
    static HttpBackend* const backend = []() -> HttpBackend* {
        void* module = LoadLibraryModule(HttpBackendModule);
        auto entry =
            module ? reinterpret_cast<FwHttpBackendEntry>(dlsym(module, HttpBackendEntryName)) : nullptr;
        return entry ? entry() : nullptr;
    }();
    return backend;
}

} // namespace fw
