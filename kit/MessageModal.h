#pragma once
// The kit's modal message window: a multi-line label and three push buttons in one row;
// the caption of the button that closed it is kept in fBtnName. A button press hides the
// window, which ends its modal show; the window stays open for its user to read.
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PushButton.h"

#include <memory>

class MessageModal : public fw::Window {
  public:
    // A new window with the design layout.
    static std::shared_ptr<MessageModal> Create();
    // The shared instance, made on first use; it is only ever hidden, so what its users set
    // on it stays until the next user changes it.
    static std::shared_ptr<MessageModal> Shared();

    fw::Text fBtnName;          // caption of the button that last closed the window
    bool fIsInfoDialog = false; // set by the kit's boxes; read by nothing

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    fw::PushButton& Btn2() const { return Get<fw::PushButton>("Btn2"); }
    fw::Label& MessageText() const { return Get<fw::Label>("MessageText"); }
    fw::PushButton& Btn3() const { return Get<fw::PushButton>("Btn3"); }
    fw::PushButton& Btn1() const { return Get<fw::PushButton>("Btn1"); }

    virtual void Btn2_Action(fw::PushButton& button);
    virtual void Btn3_Action(fw::PushButton& button);
    virtual void Btn1_Action(fw::PushButton& button);

    // The design's button slots (left positions) and row.
    static constexpr int kSlot1 = 288, kSlot2 = 380, kSlot3 = 472;

  private:
    void Pressed(fw::PushButton& button);
};
