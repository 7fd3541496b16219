#pragma once
// The help controller with a stack of topics for nested dialogs: ending a dialog brings
// back the topic that was current before it.
#include "kit/MirrowbyController.h"

#include <array>
#include <cstdint>

class ZuHelp : public MirrowbyController {
  public:
    static constexpr int64_t kMaxDepth = 20;

    // Index 0: the topic current before the first dialog; 1 to 20: the open dialogs' topics.
    std::array<fw::Text, kMaxDepth + 1> fDialogHelpQueue;
    int64_t fDialogHelpTopic = 0; // the nesting depth

    virtual void DialogStart(const fw::Text& topic);
    virtual void Show(const fw::Text& topic);
    virtual void DialogEnd();
    virtual void SetMirrowbyRuntimeFolderPath();
};
