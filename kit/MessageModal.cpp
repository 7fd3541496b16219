#include "kit/MessageModal.h"
#include "framework/core/SharedInstance.h"

namespace {

constexpr int kButtonTop = 203, kButtonWidth = 80, kButtonHeight = 20;
constexpr double kFontSize = 12;

} // namespace

std::shared_ptr<MessageModal> MessageModal::Create() {
    auto window = std::make_shared<MessageModal>();
    window->Build();
    return window;
}

std::shared_ptr<MessageModal> MessageModal::Shared() {
    using Instance = fw::SharedInstance<MessageModal>;
    // A closed window cannot be shown again (quitting closes every window): make a new one.
    if (auto shared = Instance::IfMade(); shared && shared->IsClosed()) Instance::Reset();
    return Instance::Get([] { return Create(); });
}

void MessageModal::Layout() {
    WindowKind = Kind::MovableModal;
    SetSize(572, 243);
    MinWidth = 64, MinHeight = 64, MaxWidth = 32000, MaxHeight = 32000;
    Resizable = false;
    SetTitle(fw::Text("Error Message"));
    CloseBox = false, MinimizeBox = false, MaximizeBox = false, FullScreenButton = false;
}

void MessageModal::CreateControls() {
    CreateControls0();
}

void MessageModal::CreateControls0() {
    btn2_ = MakeButton(fw::Text("Btn2"), kSlot2, 0);
    btn2_->Action = [this](fw::PushButton& b) { Btn2_Action(b); };

    messageText_ = std::make_shared<fw::Label>();
    messageText_->SetBounds(20, 14, 532, 177);
    messageText_->SetText(fw::Text("Label:"));
    messageText_->TabIndex = 1;
    messageText_->Multiline = true;
    messageText_->Selectable = false;
    messageText_->SetAlignment(fw::RectControl::Align::Left);
    messageText_->SetFont(fw::Text("System"), kFontSize);
    messageText_->SetTextColor(fw::Color::RGB(0, 0, 0));
    AddControl(fw::Text("MessageText"), messageText_);

    btn3_ = MakeButton(fw::Text("Btn3"), kSlot3, 2);
    btn3_->Action = [this](fw::PushButton& b) { Btn3_Action(b); };
    btn1_ = MakeButton(fw::Text("Btn1"), kSlot1, 4);
    btn1_->Action = [this](fw::PushButton& b) { Btn1_Action(b); };
}

std::shared_ptr<fw::PushButton> MessageModal::MakeButton(const fw::Text& name, int left, int tabIndex) {
    auto button = std::make_shared<fw::PushButton>();
    button->SetBounds(left, kButtonTop, kButtonWidth, kButtonHeight);
    button->SetCaption(name);
    button->TabIndex = tabIndex;
    button->LockLeft = true;
    button->LockTop = true;
    button->SetFont(fw::Text("System"), kFontSize);
    AddControl(name, button);
    return button;
}

void MessageModal::Btn2_Action(fw::PushButton& button) {
    Pressed(button);
}
void MessageModal::Btn3_Action(fw::PushButton& button) {
    Pressed(button);
}
void MessageModal::Btn1_Action(fw::PushButton& button) {
    Pressed(button);
}

void MessageModal::Pressed(fw::PushButton& button) {
    fBtnName = button.Caption();
    Hide();
}
