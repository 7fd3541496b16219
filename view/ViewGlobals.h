#pragma once
// The view's globals of the module ViewConst: the drawing view and what TView::SetCtrlKeys
// captured of the mouse and the keyboard. Main thread only; one set serves every view.
#include <cstdint>

class TView;

namespace ViewConst {

extern TView* gView; // the view that is drawing: the last IView, or the grid drawing itself

extern int64_t GetMouseX; // picture coordinates of the mouse at the last SetCtrlKeys
extern int64_t GetMouseY;
extern bool IsCommandKeyDown;
extern bool IsControlKeyDown;
extern bool IsOptionKeyDown;
extern bool IsShiftKeyDown;
extern bool IsMouseKeyDown;
extern bool Doubleclick;
extern bool TrippleClick;

// Where the last single-line text box drew its text (never written by a wrapped text).
extern int64_t fDrawnTextLeft;
extern int64_t fDrawnTextBottom;
extern int64_t fDrawnTextWidth;
extern int64_t fDrawnTextHeight;

} // namespace ViewConst
