#include "runtime/ClipboardCarrierRole.h"
#include "framework/core/ManagerSelection.h"
#include "kit/KitDebugLog.h"
#include "runtime/ProblemReport.h"
#include <cstdio>

namespace {
using State = fw::ManagerSelection::State;
State gSaid = State::Held; // the last state said, since the role was held

// Who holds the role instead, as far as the display shows: any client may hold the selection, and
// name its window as it likes, so the holder is named by its window, and by what that window says
// of itself.
fw::Text HolderSaid(const fw::ManagerSelection::Holder& holder) {
    std::string said = "The clipboard's requests are left to the program holding this display's selection ";
    said += ClipboardCarrierRole::kSelection;
    if (holder.window) { // 0: it let the selection go as it was looked at
        char window[24];
        std::snprintf(window, sizeof window, "0x%lx", holder.window);
        said += std::string(" (its window ") + window;
        if (!holder.title.empty()) said += ", which names itself \"" + holder.title + "\"";
        said += ")";
    }
    return fw::Text(said + "; this runtime carries them once that program lets the selection go");
}

// Says once why this runtime carries no clipboard request, while the reason lasts (a holder that
// hands the selection from window to window is not said again: it would be, at every scan).
void SayNotHeld(State state) {
    if (gSaid == state) return;
    gSaid = state;
    if (state == State::Elsewhere)
        ReportProblem(HolderSaid(fw::ManagerSelection::HolderOf(ClipboardCarrierRole::kSelection)));
    else
        ReportProblem(fw::Text("The clipboard's requests are not carried: another program on this display "
                               "destroyed the window this runtime holds the clipboard-carrier role by; it "
                               "is taken again at the next scan"));
}
} // namespace

bool ClipboardCarrierRole::Held() {
    const State state = fw::ManagerSelection::Hold(kSelection, kTitle);
    if (state == State::Elsewhere || state == State::Lost) {
        SayNotHeld(state);
        return false;
    }
    if (gSaid != State::Held) ViewConst::DebugConsole("This runtime carries the clipboard's requests now");
    gSaid = State::Held;
    return true;
}

void ClipboardCarrierRole::Release() {
    fw::ManagerSelection::Release(kSelection);
}
