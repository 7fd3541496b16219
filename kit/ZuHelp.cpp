/*
 * Dialog starts push topics and dialog ends pop them, while Show sets and displays a topic without
 * touching the stack.
 */
#include "kit/ZuHelp.h"

#include "framework/core/System.h"

void ZuHelp::DialogStart(const fw::Text& topic) {
    if (fDialogHelpTopic == 0) fDialogHelpQueue[0] = GetTopic();
    // Past 20 levels the topic is still set but not stacked.
    if (fDialogHelpTopic < kMaxDepth) {
        ++fDialogHelpTopic;
        fDialogHelpQueue[static_cast<size_t>(fDialogHelpTopic)] = topic;
    }
    SetTopic(topic);
}

void ZuHelp::Show(const fw::Text& topic) {
    MirrowbyController::SetTopic(topic);
    MirrowbyController::ShowTopic();
}

void ZuHelp::DialogEnd() {
    // An end with no open dialog only beeps.
    if (fDialogHelpTopic <= 0) {
        fw::Beep();
        return;
    }
    --fDialogHelpTopic;
    SetTopic(fDialogHelpQueue[static_cast<size_t>(fDialogHelpTopic)]);
}

void ZuHelp::SetMirrowbyRuntimeFolderPath() {}
