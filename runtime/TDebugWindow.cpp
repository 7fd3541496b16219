#include "runtime/TDebugWindow.h"

#include "framework/core/Application.h"
#include "runtime/Commands.h"
#include "framework/core/Guard.h"
#include "framework/core/MessageBox.h"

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

void TDebugWindow::_CreateControls0() {
    auto& edit = Add("DebugEdit", std::make_shared<fw::TextField>());
    edit.SetBounds(20, 22, 349, 22);
    edit.SetText("");
    edit.SetFont("System", 0);
    edit.TabIndex = 0;
    edit.Border = true;
    edit.BackgroundColor = fw::Color::RGB(255, 255, 255);
    edit.Password = false;
    edit.MaximumCharacters = 0;

    AddButton("SendBtn", "Send", 387, 1, &TDebugWindow::SendBtn_Action);
    AddButton("QuitBtn", "Quit", 461, 2, &TDebugWindow::QuitBtn_Action);
}

void TDebugWindow::AddButton(const char* name, const char* caption, int left, int tabIndex,
                             void (TDebugWindow::*action)(fw::PushButton&)) {
    auto& button = Add(name, std::make_shared<fw::PushButton>());
    button.SetBounds(left, 23, 62, 20);
    button.SetCaption(caption);
    button.SetFont("System", 0);
    button.TabIndex = tabIndex;
    button.Default = false;
    button.Cancel = false;
    // The window owns its buttons, so their actions may hold a plain pointer to it.
    button.Action = [this, action](fw::PushButton& b) { (this->*action)(b); };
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
