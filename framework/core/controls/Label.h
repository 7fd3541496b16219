#pragma once
#include "framework/core/Control.h"

namespace fw {

class Label : public RectControl {
  public:
    const Text& GetText() const { return text_; }
    void SetText(const Text& t);
    Align Alignment() const { return align_; }
    void SetAlignment(Align a);
    bool Transparent = false;
    bool Multiline = false;
    bool Selectable = false;

  private:
    Text text_;
    Align align_ = Align::Left;
};

} // namespace fw
