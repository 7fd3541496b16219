#pragma once
// One-line text field. TextChange fires before the changing call returns, for changes
// made by code as well as by the user.
#include "framework/core/Control.h"
#include <functional>

namespace fw {

class TextField : public RectControl {
  public:
    const Text& GetText() const { return text_; }
    void SetText(const Text& t);
    bool Password = false;       // masks the characters
    int MaximumCharacters = 0;   // 0: no limit
    bool ReadOnly = false;
    bool Border = true;
    Color BackgroundColor = Color::RGB(255, 255, 255);
    void SelectAll();
    std::function<void(TextField&)> TextChange;

    // Called by the display when the user changed the text.
    void UserChangedText(const Text& t);

  private:
    Text text_;
};

} // namespace fw
