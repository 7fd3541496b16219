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
        size_t displayLimit = 0;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }
    bool NamedByLabel() const override { return true; }
    // Return types a line break while the text can be edited.
    bool KeepsReturn() const override { return !ReadOnly; }

    const Text& GetText() const { return text_; }
    void SetText(Text t);
    void AppendText(const Text& t);
    bool ReadOnly = false;
    bool ScrollbarVertical = true;
    bool ScrollbarHorizontal = false;
    bool Border = true;
    // The most bytes of the text's UTF-8 that the display shows (0: no bound): the toolkit
    // lays out very long texts slowly. A longer text is shown as its beginning and a last
    // line that says so, read-only; the text itself stays whole, and copying all that is
    // shown copies all of it. Set before the text.
    size_t DisplayLimit = 0;
    std::function<void(TextArea&)> TextChange;

    void UserChangedText(const Text& t);

  private:
    Text text_;
};

} // namespace fw
