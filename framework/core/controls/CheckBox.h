#pragma once
// A check box with a caption. Action fires before the changing call returns, for changes
// made by code as well as by the user, once for each real change.
#include "framework/core/controls/ToggleButton.h"
#include <functional>

namespace fw {

class CheckBox : public ToggleButton {
  public:
    static constexpr const char* kKind = "CheckBox";
    const char* Kind() const override { return kKind; }

    void SetValue(bool v) override;
    std::function<void(CheckBox&)> Action;

    // Called by the display when the user toggled the box.
    void NativeToggled(bool v) { SetValue(v); }
};

} // namespace fw
