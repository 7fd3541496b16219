#include "runtime/TDebugWindow.h"

#include "framework/core/Application.h"
#include "framework/core/Guard.h"
#include "framework/core/MessageBox.h"
#include "runtime/Commands.h"

std::shared_ptr<TDebugWindow> TDebugWindow::Open() {
    auto window = std::make_shared<TDebugWindow>();
    window->Build();
    window->Show();
    return window;
}

void TDebugWindow::Layout() {
    ApplyDesign({.width = 543,
                 .height = 64,
                 .title = "Ternvale Debugger",
                 .minimizeBox = false,
                 .maximizeBox = false,
                 .resizable = false});
}

void TDebugWindow::CreateControls() {
    _CreateControls0();
}

namespace {

// The buttons right of the field.
fw::PushButton::Design RowButton(const char* caption, int left, int tabIndex) {
    return {.rect = {.left = left, .top = 23, .width = 62, .height = 20, .tabIndex = tabIndex},
            .caption = caption};
}

} // namespace

void TDebugWindow::_CreateControls0() {
    // No label names the field: a screen reader says what it takes.
    Add<fw::TextField>("DebugEdit", {.rect = {.left = 20, .top = 22, .width = 349, .height = 22}})
        .AccessibleName = "Request";
    // The window owns its buttons, so their actions may hold a plain pointer to it.
    Add<fw::PushButton>("SendBtn", RowButton("Send", 387, 1)).Action = [this](fw::PushButton& b) {
        SendBtn_Action(b);
    };
    Add<fw::PushButton>("QuitBtn", RowButton("Quit", 461, 2)).Action = [this](fw::PushButton& b) {
        QuitBtn_Action(b);
    };
}

void TDebugWindow::SendBtn_Action(fw::PushButton&) {
    SendBtnClick();
}

void TDebugWindow::QuitBtn_Action(fw::PushButton&) {
    if (auto* app = fw::Application::Current()) app->Quit(0);
}

void TDebugWindow::SendBtnClick() {
    // Keep the window alive while the dispatcher or the message box waits in a nested loop.
    auto self = shared_from_this();
    const fw::TextField* edit = DebugEdit();
    if (!edit) throw fw::NilObjectException();
    const fw::Text reply = Commands::DoValidation(edit->GetText());
    fw::MsgBox(reply);
}
