/*
 * A fixed double-click time, plus rectangle inset and hit testing.
 */
#include "view/ViewHelpers.h"

namespace ViewConst {

int64_t API_GetDblTime() {
    return 30;
}

// Positive insets shrink every side: 0, 0, 10, 10 with dx 2 and dy 3 gives 3, 2, 7, 8.
void InsetRect(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right, int64_t dx, int64_t dy) {
    top += dy;
    left += dx;
    bottom -= dy;
    right -= dx;
}

bool PtInRect(int64_t top, int64_t left, int64_t bottom, int64_t right, int64_t x, int64_t y) {
    return left <= x && x < right && top <= y && y < bottom;
}

} // namespace ViewConst
