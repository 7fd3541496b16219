#pragma once
// The debug command window: a developer types a request, presses "Send" and reads the
// dispatcher's reply in a message box. Each opening makes a new window.
#include "framework/core/Window.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextField.h"
#include <memory>

class TDebugWindow : public fw::Window {
  public:
    // Makes a new window, builds it and shows it; the application keeps it until closed.
    static std::shared_ptr<TDebugWindow> Open();

    void Layout() override;
    void CreateControls() override;

    fw::TextField* DebugEdit() const { return Find<fw::TextField>("DebugEdit"); }
    fw::PushButton* SendBtn() const { return Find<fw::PushButton>("SendBtn"); }
    fw::PushButton* QuitBtn() const { return Find<fw::PushButton>("QuitBtn"); }

    void SendBtn_Action(fw::PushButton& button);
    void QuitBtn_Action(fw::PushButton& button);
    // Passes the field's text, unchanged, to the dispatcher and shows the reply.
    void SendBtnClick();

  private:
    void _CreateControls0();
};
