// Capture of the mouse position, the modifier keys and double and triple clicks.
#include "framework/core/Keyboard.h"
#include "framework/core/Ticks.h"
#include "framework/core/controls/ScrollBar.h"
#include "view/TView.h"
#include "view/ViewGlobals.h"
#include "view/ViewHelpers.h"

namespace {

// A coordinate in picture pixels: moved by the bar's value when the bar is there and enabled.
int64_t PicturePosition(int64_t position, const fw::ScrollBar* bar) {
    return bar && bar->Enabled() ? position + bar->Value() : position;
}

} // namespace

void TView::SetCtrlKeys(int64_t x, int64_t y, bool click) {
    using namespace ViewConst;
    GetMouseX = PicturePosition(x, fXScrollbar);
    GetMouseY = PicturePosition(y, fYScrollbar);
    IsCommandKeyDown = fw::CommandKeyDown();
    IsControlKeyDown = fw::ControlKeyDown();
    IsShiftKeyDown = fw::ShiftKeyDown();
    IsOptionKeyDown = fw::OptionKeyDown();
    IsMouseKeyDown = fw::MouseButtonDown();
    if (!click) return;
    const int64_t elapsed = fw::Ticks() - fLastTicks;
    fLastTicks = fw::Ticks();
    if (elapsed < API_GetDblTime() && fLastGetMouseX == GetMouseX && fLastGetMouseY == GetMouseY) {
        TrippleClick = Doubleclick;
        Doubleclick = true;
    } else {
        Doubleclick = false;
        TrippleClick = false;
    }
    fLastGetMouseX = GetMouseX;
    fLastGetMouseY = GetMouseY;
}
