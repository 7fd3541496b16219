#pragma once
// A modal presenter for tests: records what each modal window showed and answers it at
// once instead of waiting. Installs itself while it lives.
#include "kit/ModalPresenter.h"
#include "framework/core/Text.h"

#include <deque>
#include <vector>

class RecordingModalPresenter : public ModalPresenter {
  public:
    struct Shown {
        fw::Text title;
        fw::Text message;              // a MessageModal's label text
        std::vector<fw::Text> buttons; // captions of the visible buttons, left to right
        fw::Text defaultButton, cancelButton;
    };

    RecordingModalPresenter() : previous_(ModalPresenter::Set(this)) {}
    ~RecordingModalPresenter() override { ModalPresenter::Set(previous_); }

    // A MessageModal: presses the visible button captioned with the next answer (the
    // default button when no answer is queued). A TLinuxPasswordDlg: types `password` and
    // presses "OK", or "Cancel"; the answer "Close" closes it with its close box instead.
    // Any other window is hidden.
    void ShowModal(fw::Window& window) override;

    std::vector<Shown> shown;
    std::deque<fw::Text> answers;
    fw::Text password;

  private:
    fw::Text NextAnswer();
    ModalPresenter* previous_;
};
