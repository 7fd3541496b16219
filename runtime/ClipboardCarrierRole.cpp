#include "runtime/ClipboardCarrierRole.h"
#include "framework/core/ManagerSelection.h"
#include "kit/KitDebugLog.h"
#include "runtime/ProblemReport.h"

namespace {
bool gGivenUp = false;
bool gLeftSaid = false; // said that the clipboard is left to another runtime, since the role was held
} // namespace

bool ClipboardCarrierRole::Held() {
    if (gGivenUp) return false;
    const fw::ManagerSelection::State state = fw::ManagerSelection::Hold(kSelection);
    if (state != fw::ManagerSelection::State::Elsewhere) {
        if (gLeftSaid)
            ViewConst::DebugConsole(
                "The runtime before has ended: this runtime carries the clipboard's requests");
        gLeftSaid = false;
        return true;
    }
    if (!gLeftSaid)
        ReportProblem(fw::Text("The clipboard's requests are left to another runtime on this display, which "
                               "carries them; this one takes over when that one ends"));
    gLeftSaid = true;
    return false;
}

void ClipboardCarrierRole::GiveUp() {
    gGivenUp = true;
    fw::ManagerSelection::Release(kSelection);
}
