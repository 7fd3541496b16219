/*
 * Holds all input to the window from construction until destruction.
 */
#include "tools/common/InputHold.h"

namespace toolparts {

InputHold::InputHold(fw::Window& window) : window_(window) {
    window_.HoldInput();
}

InputHold::~InputHold() {
    window_.ReleaseInput();
}

} // namespace toolparts
