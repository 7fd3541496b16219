#include "kit/TLinuxPasswordDlg.h"

#include "framework/core/EventLoop.h"

namespace {

// Controls keep their place and size when the window is resized.
void PinTopLeft(fw::RectControl& c) {
    c.LockLeft = true;
    c.LockTop = true;
    c.LockRight = false;
    c.LockBottom = false;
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
    WindowKind = Kind::Document;
    SetSize(332, 145);
    MinWidth = 64, MinHeight = 64, MaxWidth = 32000, MaxHeight = 32000;
    Resizable = true;
    SetTitle(fw::Text("Linux Administrator Password"));
    CloseBox = true, MinimizeBox = true, MaximizeBox = true, FullScreenButton = false;
}

void TLinuxPasswordDlg::CreateControls() {
    CreateControls0();
}

void TLinuxPasswordDlg::CreateControls0() {
    label1_ = std::make_shared<fw::Label>();
    label1_->SetBounds(20, 14, 292, 29);
    label1_->SetText(fw::Text("Enter root account password."));
    label1_->Multiline = true;
    label1_->Selectable = false;
    label1_->TabIndex = 0;
    PinTopLeft(*label1_);
    AddControl(fw::Text("Label1"), label1_);

    okBtn_ = MakeButton(fw::Text("OkBtn"), fw::Text("OK"), 232, 1);
    okBtn_->Default = true;
    okBtn_->Action = [this](fw::PushButton& b) { OkBtn_Action(b); };
    cancelBtn_ = MakeButton(fw::Text("CancelBtn"), fw::Text("Cancel"), 140, 2);
    cancelBtn_->Cancel = true;
    cancelBtn_->Action = [this](fw::PushButton& b) { CancelBtn_Action(b); };

    pswdEdit_ = std::make_shared<fw::TextField>();
    pswdEdit_->SetBounds(20, 55, 292, 30);
    pswdEdit_->Password = true;
    pswdEdit_->Border = true;
    pswdEdit_->BackgroundColor = fw::Color::RGB(255, 255, 255);
    pswdEdit_->MaximumCharacters = 0;
    pswdEdit_->TabIndex = 3;
    PinTopLeft(*pswdEdit_);
    AddControl(fw::Text("PswdEdit"), pswdEdit_);
}

std::shared_ptr<fw::PushButton> TLinuxPasswordDlg::MakeButton(const fw::Text& name, const fw::Text& caption,
                                                              int left, int tabIndex) {
    auto button = std::make_shared<fw::PushButton>();
    button->SetBounds(left, 97, 84, 30);
    button->SetCaption(caption);
    button->TabIndex = tabIndex;
    PinTopLeft(*button);
    AddControl(name, button);
    return button;
}

void TLinuxPasswordDlg::OkBtn_Action(fw::PushButton&) {
    fBtnName = fw::Text("OkBtn");
    Hide();
}

void TLinuxPasswordDlg::CancelBtn_Action(fw::PushButton&) {
    fBtnName = fw::Text("CancelBtn");
    Hide();
}
