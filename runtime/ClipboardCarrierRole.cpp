#include "runtime/ClipboardCarrierRole.h"
#include "framework/core/ManagerSelection.h"
#include "kit/KitDebugLog.h"
#include "runtime/ProblemReport.h"

namespace {
using State = fw::ManagerSelection::State;
State gSaid = State::Held; // the last state said, since the role was held

// Says once why this runtime carries no clipboard request, while the reason lasts.
void SayNotHeld(State state) {
    if (gSaid == state) return;
    gSaid = state;
    if (state == State::Elsewhere)
        ReportProblem(fw::Text("The clipboard's requests are left to another runtime on this display, which "
                               "carries them; this one takes over when that one ends or stops scanning"));
    else
        ReportProblem(fw::Text("The clipboard's requests are not carried: another program on this display "
                               "destroyed the window this runtime holds the clipboard-carrier role by; it "
                               "is taken again at the next scan"));
}
} // namespace

bool ClipboardCarrierRole::Held() {
    const State state = fw::ManagerSelection::Hold(kSelection);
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
