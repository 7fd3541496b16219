#pragma once
// A check box with a caption. Action fires before the changing call returns, for changes
// made by code as well as by the user, once for each real change.
#include "framework/core/Control.h"
#include <functional>

namespace fw {

class CheckBox : public RectControl {
  public:
    static constexpr const char* kKind = "CheckBox";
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
    void SetValue(bool v);
    std::function<void(CheckBox&)> Action;

    // Called by the display when the user toggled the box.
    void NativeToggled(bool v) { SetValue(v); }

  private:
    Text caption_;
    bool value_ = false;
};

} // namespace fw
