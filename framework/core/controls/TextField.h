#pragma once
// One-line text field. TextChange fires before the changing call returns, for changes
// made by code as well as by the user, once for each real change.
#include "framework/core/Control.h"
#include "framework/core/controls/TextSelection.h"
#include <functional>

namespace fw {

class TextField : public RectControl {
  public:
    static constexpr const char* kKind = "TextField";
    struct Design {
        RectControl::Design rect;
        Text text;
        bool password = false;
        int maximumCharacters = 0;
        bool readOnly = false;
        bool border = true;
        Color backgroundColor = Color::RGB(255, 255, 255);
        Align alignment = Align::Left;
    };
    void ApplyDesign(const Design& d);
    const char* Kind() const override { return kKind; }
    bool NamedByLabel() const override { return true; }

    const Text& GetText() const { return text_; }
    void SetText(const Text& t);
    bool Password = false;     // masks the characters
    int MaximumCharacters = 0; // 0: no limit
    bool ReadOnly = false;
    bool Border = true;
    Color BackgroundColor = Color::RGB(255, 255, 255);
    // Pushes the settings above to a shown field.
    void ApplyStyle() { Changed(Prop::Style); }
    void SetLimitText(int characters);
    Align Alignment() const { return align_; }
    void SetAlignment(Align a);

    // Selection in characters from 0; a length past the end selects to the end (1000000
    // selects all).
    int SelStart() const { return sel_.start; }
    int SelLength() const { return sel_.length; }
    void SetSelStart(int start);
    void SetSelLength(int length);
    Text SelText() const { return text_.Mid(sel_.start + 1, sel_.length); }
    void SelectAll();

    std::function<void(TextField&)> TextChange;

    // Called by the display when the user changed the text or the selection.
    void UserChangedText(const Text& t);
    void NativeSelectionChanged(int start, int length);

  private:
    Text text_;
    Align align_ = Align::Left;
    TextSelection sel_;
};

} // namespace fw
