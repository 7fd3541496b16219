#pragma once
// The modal prompt for the administrator (root) password: a masked field and "OK" /
// "Cancel". It only collects the text: it does not check, trim, keep or log it. The name
// of the button that closed it is in fBtnName ("OkBtn" or "CancelBtn"; empty after the
// close box). Show it with ViewConst::DoShowModal, then read fBtnName and PswdEdit.
#include "framework/core/Window.h"
#include "framework/core/controls/Label.h"
#include "framework/core/controls/PushButton.h"
#include "framework/core/controls/TextField.h"

#include <memory>

class TLinuxPasswordDlg : public fw::Window {
  public:
    // A new prompt with its controls built.
    static std::shared_ptr<TLinuxPasswordDlg> Create();

    fw::Text fBtnName;

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    fw::Label& Label1() const { return Get<fw::Label>("Label1"); }
    fw::PushButton& OkBtn() const { return Get<fw::PushButton>("OkBtn"); }
    fw::PushButton& CancelBtn() const { return Get<fw::PushButton>("CancelBtn"); }
    fw::TextField& PswdEdit() const { return Get<fw::TextField>("PswdEdit"); }

    virtual void OkBtn_Action(fw::PushButton& button);
    virtual void CancelBtn_Action(fw::PushButton& button);
};
