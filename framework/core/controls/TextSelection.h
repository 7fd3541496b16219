#pragma once
// The selection of an editable text: start and length in characters, counted from 0.
// Shared by the text field and the combo box.
#include <algorithm>

namespace fw {

struct TextSelection {
    int start = 0;
    int length = 0;

    // Places the caret at start (clamped to the text) with nothing selected.
    void SetStart(int s, int textLength) {
        start = std::clamp(s, 0, textLength);
        length = 0;
    }
    // Selects length characters from start; more than the text holds selects to its end.
    void SetLength(int n, int textLength) {
        start = std::clamp(start, 0, textLength);
        length = std::clamp(n, 0, textLength - start);
    }
    void Clamp(int textLength) { SetLength(length, textLength); }
};

} // namespace fw
