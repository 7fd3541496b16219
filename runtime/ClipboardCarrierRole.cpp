#include "runtime/ClipboardCarrierRole.h"
#include "framework/core/ManagerSelection.h"
#include "kit/KitDebugLog.h"
#include "runtime/ProblemReport.h"

namespace {
bool gLeftSaid = false; // said that the clipboard is left to another runtime, since the role was held
} // namespace

bool ClipboardCarrierRole::Held() {
    const fw::ManagerSelection::State state = fw::ManagerSelection::Hold(kSelection);
    if (state != fw::ManagerSelection::State::Elsewhere) {
        if (gLeftSaid) ViewConst::DebugConsole("This runtime carries the clipboard's requests now");
        gLeftSaid = false;
        return true;
    }
    if (!gLeftSaid)
        ReportProblem(fw::Text("The clipboard's requests are left to another runtime on this display, which "
                               "carries them; this one takes over when that one ends or stops scanning"));
    gLeftSaid = true;
    return false;
}

void ClipboardCarrierRole::Release() {
    fw::ManagerSelection::Release(kSelection);
}
