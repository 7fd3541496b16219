#pragma once
// A popup menu whose text can also be typed. Its value is its text: choosing a row puts
// the row's text there, typing leaves no row selected. Change fires before the changing
// call returns, for changes made by code as well as by the user, once for each real change
// of the text. Completion is off.
#include "framework/core/controls/PopupMenu.h"
#include "framework/core/controls/TextSelection.h"

namespace fw {

class ComboBox : public PopupMenu {
  public:
    static constexpr const char* kKind = "ComboBox";
    const char* Kind() const override { return kKind; }
    // A combo box's design selects its first row unless it says otherwise.
    struct Design {
        RectControl::Design rect;
        std::vector<Text> rows;
        int listIndex = 0;
    };
    void ApplyDesign(const Design& d);

    Text GetText() const override { return text_; }
    void SetText(const Text& t);

    int SelStart() const { return sel_.start; }
    int SelLength() const { return sel_.length; }
    void SetSelStart(int start);
    void SetSelLength(int length);

    // Called by the display.
    void UserChangedText(const Text& t) { SetTextFrom(t, false); }
    void NativeSelectionChanged(int start, int length);

  protected:
    void SelectionChanged() override;

  private:
    void SetTextFrom(const Text& t, bool push);
    Text text_;
    TextSelection sel_;
};

} // namespace fw
