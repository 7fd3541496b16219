#pragma once
// What the check box and the radio button share: a caption and an on/off value. Each says
// what setting the value does and which event it fires.
#include "framework/core/Control.h"

namespace fw {

class ToggleButton : public RectControl {
  public:
    struct Design {
        RectControl::Design rect;
        Text caption;
        bool value = false;
    };
    void ApplyDesign(const Design& d);

    const Text& Caption() const { return caption_; }
    void SetCaption(const Text& c);
    bool Value() const { return value_; }
    virtual void SetValue(bool v) = 0;

  protected:
    Text caption_;
    bool value_ = false;
};

} // namespace fw
