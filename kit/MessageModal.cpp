/*
 * Builds and operates the kit's message window. Create makes and builds a window, and Shared keeps
 * one instance, replacing it once it has been closed. CreateControls0 adds three buttons that
 * share one geometry helper and one handler, Pressed, which stores the pressed caption in fBtnName
 * and hides the window. A caller therefore reads fBtnName after the modal show to learn which
 * button ended it.
 */
#include "kit/MessageModal.h"
#include "framework/core/SharedInstance.h"

namespace {

// Button row geometry: the top at 203 plus the height of 20 ends at 223, which leaves a 20-pixel
// margin in the 243-high window.
constexpr int kButtonTop = 203, kButtonWidth = 80, kButtonHeight = 20;
constexpr double kFontSize = 12;

// A button of the row, captioned with its name.
fw::PushButton::Design RowButton(const char* name, int left, int tabIndex) {
    // Designated initialisers must follow the member order of the Design structs, or the code does
    // not compile.
    return {.rect = {.left = left,
                     .top = kButtonTop,
                     .width = kButtonWidth,
                     .height = kButtonHeight,
                     .tabIndex = tabIndex,
                     .size = kFontSize,
                     .lockLeft = true,
                     .lockTop = true},
            .caption = name};
}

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
    // Fixed 572 by 243 movable modal without close, minimise or maximise boxes. The label ends at
    // 20 + 532 = 552 and the rightmost button at 472 + 80 = 552, so both stop 20 short of the
    // width.
    ApplyDesign({.width = 572,
                 .height = 243,
                 .title = "Error Message",
                 .kind = Kind::MovableModal,
                 .closeBox = false,
                 .minimizeBox = false,
                 .maximizeBox = false,
                 .resizable = false});
    // A screen reader reads a message out as soon as it appears.
    AccessibleRole = Role::Alert;
}

void MessageModal::CreateControls() {
    CreateControls0();
}

void MessageModal::CreateControls0() {
    // Tab order is Btn2 (0), the label (1), Btn3 (2) and Btn1 (4), which follows creation order
    // rather than the left-to-right slots Btn1, Btn2, Btn3.
    Add<fw::PushButton>("Btn2", RowButton("Btn2", kSlot2, 0)).Action = [this](fw::PushButton& b) {
        Btn2_Action(b);
    };
    Add<fw::Label>(
        "MessageText",
        {.rect = {.left = 20, .top = 14, .width = 532, .height = 177, .tabIndex = 1, .size = kFontSize},
         .text = "Label:",
         .alignment = fw::RectControl::Align::Left,
         .multiline = true});
    Add<fw::PushButton>("Btn3", RowButton("Btn3", kSlot3, 2)).Action = [this](fw::PushButton& b) {
        Btn3_Action(b);
    };
    Add<fw::PushButton>("Btn1", RowButton("Btn1", kSlot1, 4)).Action = [this](fw::PushButton& b) {
        Btn1_Action(b);
    };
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

// The caption, not the control name, is stored, so fBtnName holds whatever caption the button had
// when it was pressed.
void MessageModal::Pressed(fw::PushButton& button) {
    fBtnName = button.Caption();
    Hide();
}
