/*
 * Gives each shared view global its start value: no drawing view, the mouse at 0, 0 and nothing
 * pressed or clicked.
 */
#include "view/ViewGlobals.h"

namespace ViewConst {

TView* gView = nullptr;

int64_t GetMouseX = 0;
int64_t GetMouseY = 0;
bool IsCommandKeyDown = false;
bool IsControlKeyDown = false;
bool IsOptionKeyDown = false;
bool IsShiftKeyDown = false;
bool IsMouseKeyDown = false;
bool Doubleclick = false;
bool TrippleClick = false;

int64_t fDrawnTextLeft = 0;
int64_t fDrawnTextBottom = 0;
int64_t fDrawnTextWidth = 0;
int64_t fDrawnTextHeight = 0;

} // namespace ViewConst
