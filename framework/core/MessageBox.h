#pragma once
// The plain modal message box. Every box goes through the current presenter, so a test
// can install a recorder and never block on a modal window.
#include "framework/core/Text.h"
#include <functional>
#include <vector>

namespace fw {

class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;
    // Shows a modal box with one text and an OK button; returns when it is dismissed.
    virtual void Show(const Text& message) = 0;
};

// Shows a message through the current presenter.
void MsgBox(const Text& message);

// The presenter in use (the display's own by default). Returns the previous one.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);
MessagePresenter* CurrentMessagePresenter();

// A presenter that records messages instead of showing them; installs itself while alive.
class RecordingPresenter : public MessagePresenter {
  public:
    RecordingPresenter() : previous_(SetMessagePresenter(this)) {}
    ~RecordingPresenter() override { SetMessagePresenter(previous_); }
    void Show(const Text& message) override { messages.push_back(message); }
    std::vector<Text> messages;

  private:
    MessagePresenter* previous_;
};

} // namespace fw
