#include "framework/core/ManagerSelection.h"
#include "framework/core/LightX11Module.h"
#include "framework/core/ManagerSelectionEntry.h"

namespace fw {
namespace {

// Room for a holder's window name: longer names are cut, and said cut.
constexpr int kTitleRoom = 80;

// The selections are kept by the light X11 module, over a connection of their own.
const FwManagerSelectionTable* Table() {
    static const FwManagerSelectionTable* table = []() -> const FwManagerSelectionTable* {
        auto entry = reinterpret_cast<FwManagerSelectionEntry>(LightX11Entry("fw_x11clip_manager_entry"));
        const FwManagerSelectionTable* t = entry ? entry() : nullptr;
        return t && t->version >= 2 ? t : nullptr;
    }();
    return table;
}

} // namespace

ManagerSelection::State ManagerSelection::Hold(const std::string& name, const std::string& title) {
    const FwManagerSelectionTable* table = Table();
    const int status = table ? table->hold(name.c_str(), title.c_str()) : FW_MANAGER_NO_DISPLAY;
    if (status == FW_MANAGER_HELD) return State::Held;
    if (status == FW_MANAGER_LOST) return State::Lost;
    return status == FW_MANAGER_ELSEWHERE ? State::Elsewhere : State::NoDisplay;
}

void ManagerSelection::Release(const std::string& name) {
    if (const FwManagerSelectionTable* table = Table()) table->release(name.c_str());
}

ManagerSelection::Holder ManagerSelection::HolderOf(const std::string& name) {
    Holder holder;
    const FwManagerSelectionTable* table = Table();
    if (!table) return holder;
    char title[kTitleRoom] = {};
    holder.window = table->holder(name.c_str(), title, int(sizeof title));
    holder.title = title;
    return holder;
}

} // namespace fw
