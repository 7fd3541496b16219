#include "framework/core/ManagerSelection.h"
#include "framework/core/LightX11Module.h"
#include "framework/core/ManagerSelectionEntry.h"

namespace fw {
namespace {

// The selections are kept by the light X11 module, over a connection of their own.
const FwManagerSelectionTable* Table() {
    static const FwManagerSelectionTable* table = []() -> const FwManagerSelectionTable* {
        auto entry = reinterpret_cast<FwManagerSelectionEntry>(LightX11Entry("fw_x11clip_manager_entry"));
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
    if (status == FW_MANAGER_LOST) return State::Lost;
    return status == FW_MANAGER_ELSEWHERE ? State::Elsewhere : State::NoDisplay;
}

void ManagerSelection::Release(const std::string& name) {
    if (const FwManagerSelectionTable* table = Table()) table->release(name.c_str());
}

} // namespace fw
