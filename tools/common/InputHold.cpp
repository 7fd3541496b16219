#include "tools/common/InputHold.h"

#include "framework/core/controls/Label.h"
#include "framework/core/controls/PushButton.h"

namespace toolparts {

InputHold::InputHold(fw::Window& window) {
    for (const std::shared_ptr<fw::Control>& item : window.Controls()) {
        const auto control = std::dynamic_pointer_cast<fw::RectControl>(item);
        if (!control || !control->Enabled() || dynamic_cast<fw::PushButton*>(control.get()) ||
            dynamic_cast<fw::Label*>(control.get()))
            continue;
        control->SetEnabled(false);
        held_.push_back(control);
    }
}

InputHold::~InputHold() {
    for (const std::weak_ptr<fw::RectControl>& held : held_)
        if (const std::shared_ptr<fw::RectControl> control = held.lock()) control->SetEnabled(true);
}

} // namespace toolparts
