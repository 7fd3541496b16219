#pragma once
// Multi-line text area.
#include "framework/core/Control.h"
#include <functional>

namespace fw {

class TextArea : public RectControl {
  public:
    static constexpr const char* kKind = "TextArea";
    struct Design {
        RectControl::Design rect;
        Text text;
        bool readOnly = false;
        bool scrollbarVertical = true;
        bool scrollbarHorizontal = false;
        bool border = true;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }
    // Return types a line break while the text can be edited.
    bool KeepsReturn() const override { return !ReadOnly; }

    const Text& GetText() const { return text_; }
    void SetText(const Text& t);
    void AppendText(const Text& t);
    bool ReadOnly = false;
    bool ScrollbarVertical = true;
    bool ScrollbarHorizontal = false;
    bool Border = true;
    std::function<void(TextArea&)> TextChange;

    void UserChangedText(const Text& t);

  private:
    Text text_;
};

} // namespace fw
