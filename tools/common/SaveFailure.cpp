#include "tools/common/SaveFailure.h"

#include "tools/common/ToolMessage.h"

namespace toolrecords {
namespace {

fw::Text FailureText(const fw::Text& path, const fw::Text& reason) {
    return fw::Text("The records could not be saved in\n") + path + "\n\n" + reason;
}

} // namespace

void ShowSaveFailure(const fw::Text& path, const fw::Text& reason) {
    ViewConst::ToolMessage(FailureText(path, reason) +
                           "\n\nThey stay in this window: save them again once the cause is mended.");
}

bool QuitAfterSaveFailure(const fw::Text& path, const fw::Text& reason) {
    return ViewConst::ToolQuestion(
        FailureText(path, reason) +
            "\n\nQuit all the same? The changes made since the last save will be lost.",
        "Quit", "Cancel");
}

} // namespace toolrecords
