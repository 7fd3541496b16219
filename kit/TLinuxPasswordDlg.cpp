#include "kit/TLinuxPasswordDlg.h"

#include "framework/core/EventLoop.h"

namespace {

// Controls keep their place and size when the window is resized.
fw::RectControl::Design PinnedTopLeft(int left, int top, int width, int height, int tabIndex) {
    return {.left = left,
            .top = top,
            .width = width,
            .height = height,
            .tabIndex = tabIndex,
            .lockLeft = true,
            .lockTop = true};
}

} // namespace

std::shared_ptr<TLinuxPasswordDlg> TLinuxPasswordDlg::Create() {
    auto prompt = std::make_shared<TLinuxPasswordDlg>();
    prompt->Build();
    // The buttons come first in the tab order, yet the user types the password at once:
    // the field takes the focus as soon as the window is on screen (the window is put on
    // screen before this runs, when the event loop first idles).
    std::weak_ptr<TLinuxPasswordDlg> weak = prompt;
    fw::RunSoon([weak] {
        if (auto shown = weak.lock(); shown && shown->Visible()) shown->PswdEdit().SetFocus();
    });
    return prompt;
}

void TLinuxPasswordDlg::Layout() {
    ApplyDesign({.width = 332, .height = 145, .title = "Linux Administrator Password"});
}

void TLinuxPasswordDlg::CreateControls() {
    CreateControls0();
}

void TLinuxPasswordDlg::CreateControls0() {
    Add<fw::Label>("Label1", {.rect = PinnedTopLeft(20, 14, 292, 29, 0),
                              .text = "Enter root account password.",
                              .multiline = true});
    Add<fw::PushButton>("OkBtn",
                        {.rect = PinnedTopLeft(232, 97, 84, 30, 1), .caption = "OK", .isDefault = true})
        .Action = [this](fw::PushButton& b) { OkBtn_Action(b); };
    Add<fw::PushButton>("CancelBtn",
                        {.rect = PinnedTopLeft(140, 97, 84, 30, 2), .caption = "Cancel", .isCancel = true})
        .Action = [this](fw::PushButton& b) { CancelBtn_Action(b); };
    Add<fw::TextField>("PswdEdit", {.rect = PinnedTopLeft(20, 55, 292, 30, 3), .password = true});
}

void TLinuxPasswordDlg::OkBtn_Action(fw::PushButton&) {
    fBtnName = fw::Text("OkBtn");
    Hide();
}

void TLinuxPasswordDlg::CancelBtn_Action(fw::PushButton&) {
    fBtnName = fw::Text("CancelBtn");
    Hide();
}
