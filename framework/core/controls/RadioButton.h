#pragma once
// A radio button. The radio buttons of one window form one group: turning one on turns
// the others off. Action fires before the changing call returns, for the button that was
// turned on, whether by code or by the user, once for each real change.
#include "framework/core/controls/ToggleButton.h"
#include <functional>

namespace fw {

class RadioButton : public ToggleButton {
  public:
    static constexpr const char* kKind = "RadioButton";
    const char* Kind() const override { return kKind; }

    // On turns the group's other buttons off; off leaves them as they are.
    void SetValue(bool v) override;
    std::function<void(RadioButton&)> Action;

    // Called by the display when the user chose this button.
    void NativeChosen() { SetValue(true); }

  private:
    void ClearOthers();
};

} // namespace fw
