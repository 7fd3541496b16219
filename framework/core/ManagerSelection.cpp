#include "framework/core/ManagerSelection.h"
#include "framework/core/ManagerSelectionEntry.h"
#include "framework/core/Plugins.h"
#include <cstdlib>
#include <dlfcn.h>

namespace fw {
namespace {

// The selections are kept by the light X11 module, over a connection of its own.
const FwManagerSelectionTable* Table() {
    static const FwManagerSelectionTable* table = []() -> const FwManagerSelectionTable* {
        const char* x11 = std::getenv("DISPLAY");
        if (!x11 || !*x11) return nullptr;
        void* module = LoadLibraryModule("fwx11clip");
        if (!module) return nullptr;
        auto entry = reinterpret_cast<FwManagerSelectionEntry>(dlsym(module, "fw_x11clip_manager_entry"));
        const FwManagerSelectionTable* t = entry ? entry() : nullptr;
        return t && t->version >= 1 ? t : nullptr;
    }();
    return table;
}

} // namespace

ManagerSelection::State ManagerSelection::Hold(const std::string& name) {
    const FwManagerSelectionTable* table = Table();
    const int status = table ? table->hold(name.c_str()) : FW_MANAGER_NO_DISPLAY;
    if (status == FW_MANAGER_HELD) return State::Held;
    return status == FW_MANAGER_ELSEWHERE ? State::Elsewhere : State::NoDisplay;
}

void ManagerSelection::Release(const std::string& name) {
    if (const FwManagerSelectionTable* table = Table()) table->release(name.c_str());
}

} // namespace fw
