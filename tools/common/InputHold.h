#pragma once
// While a tool's window waits for something outside it (another program's lock on the
// options folder, zip) its loop keeps running, so it keeps drawing: the controls that would
// change a record (the record popup, its name, the default box, the moves, the fields and
// their choices) take no input meanwhile. A hold disables each such control that is enabled
// and enables it again when it ends. Push buttons stay as they are (while the window waits
// they only beep), and labels take no input.
#include "framework/core/Window.h"

#include <memory>
#include <vector>

namespace toolparts {

class InputHold {
  public:
    explicit InputHold(fw::Window& window);
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

  private:
    std::vector<std::weak_ptr<fw::RectControl>> held_;
};

} // namespace toolparts
