#pragma once
// The in-place editor that is open, and the one cell it belongs to: its text is stored
// into that cell or dropped, never into another, whatever moved the selection meanwhile.
// What the editor showed when it opened is kept too, so that leaving it unchanged (a
// visit) stores nothing.
#include "framework/core/Text.h"

#include <cstdint>

namespace fw {
class RectControl;
}

struct OpenEditor {
    fw::RectControl* control = nullptr; // none: no editor is open
    int64_t column = 0, row = 0;
    int shownIndex = -1; // a popup's chosen row at opening
    fw::Text shownText;  // a text field's or combo box's text at opening

    bool IsOpen() const { return control != nullptr; }
    bool IsOn(int64_t c, int64_t r) const { return control && column == c && row == r; }
};
