#pragma once
// While a tool's window waits for something outside it (another program's lock on the
// options folder, zip) its loop keeps running, so it keeps drawing: the window takes no input
// at all meanwhile, whatever the control (fields, choices, buttons, the "Select" buttons,
// labels that act on a click, the menus and their shortcuts), so that nothing changes the
// record a save or build is making and no box opens to hold the wait past its bound. The hold
// is the window's own (fw::Window::HoldInput): it lasts as long as this object.
#include "framework/core/Window.h"

namespace toolparts {

class InputHold {
  public:
    explicit InputHold(fw::Window& window);
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

  private:
    fw::Window& window_;
};

} // namespace toolparts
