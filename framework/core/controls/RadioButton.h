#pragma once
// A radio button. The radio buttons of one window form one group: turning one on turns
// the others off. Action fires before the changing call returns, for the button that was
// turned on, whether by code or by the user, once for each real change.
#include "framework/core/Control.h"
#include <functional>

namespace fw {

class RadioButton : public RectControl {
  public:
    static constexpr const char* kKind = "RadioButton";
    struct Design {
        RectControl::Design rect;
        Text caption;
        bool value = false;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }

    const Text& Caption() const { return caption_; }
    void SetCaption(const Text& c);
    bool Value() const { return value_; }
    // On turns the group's other buttons off; off leaves them as they are.
    void SetValue(bool v);
    std::function<void(RadioButton&)> Action;

    // Called by the display when the user chose this button.
    void NativeChosen() { SetValue(true); }

  private:
    void ClearOthers();
    Text caption_;
    bool value_ = false;
};

} // namespace fw
