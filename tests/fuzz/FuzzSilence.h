// What every fuzz target does once before its first input: message boxes go to a presenter that
// shows nothing, so an input that makes the library report something never waits for a person.
#pragma once

#include "framework/core/MessageBox.h"

namespace fuzzsupport {

class SilentPresenter : public fw::MessagePresenter {
  public:
    void Show(const fw::Text&) override {}
};

inline void SilenceMessages() {
    static SilentPresenter silent;
    static const bool installed = (fw::SetMessagePresenter(&silent), true);
    (void)installed;
}

} // namespace fuzzsupport
