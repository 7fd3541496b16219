#pragma once
// A text label. It never takes the keyboard focus; a mouse press on it reaches MouseDown.
#include "framework/core/Control.h"

namespace fw {

class Label : public RectControl {
  public:
    static constexpr const char* kKind = "Label";
    struct Design {
        RectControl::Design rect;
        Text text;
        Align alignment = Align::Left;
        bool multiline = false;
        bool selectable = false;
        bool transparent = false;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }
    bool AcceptsFocus() const override { return false; }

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
