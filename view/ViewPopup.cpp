/*
 * Looks up a popup menu row by its text, yielding to other threads between rows.
 */
#include "framework/core/Guard.h"
#include "framework/core/Thread.h"
#include "framework/core/controls/PopupMenu.h"
#include "view/ViewHelpers.h"

namespace ViewConst {

int64_t IndexOfPopup(const fw::PopupMenu* menu, const fw::Text& text) {
    if (!menu) throw fw::NilObjectException();
    int64_t found = -1;
    const auto& rows = menu->Rows();
    for (size_t row = 0; row < rows.size(); ++row) {
        // Each match overwrites found, so the last one wins: rows a, B, b and the text b give 2.
        if (rows[row].EqualsIgnoreCase(text)) found = static_cast<int64_t>(row);
        fw::YieldToNextThread();
    }
    return found;
}

} // namespace ViewConst
