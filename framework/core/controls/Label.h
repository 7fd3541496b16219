#pragma once
// A text label. It never takes the keyboard focus, unless it is a link; a mouse press on it
// reaches MouseDown.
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
        bool link = false;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }
    // A link is a Tab stop, which a screen reader calls a link; Return, Enter and Space, its
    // own keys there, open it (Open) once per press. A link without text is no Tab stop.
    bool AcceptsFocus() const override { return Link && !text_.IsEmpty(); }
    bool KeepsReturn() const override { return AcceptsFocus(); }
    bool Event_KeyDown(const Text& key) override;
    bool Link = false;
    std::function<void(Label&)> Open;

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
