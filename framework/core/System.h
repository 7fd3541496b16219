#pragma once
// Desktop services that need the display; each works (quietly) without one.
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"

namespace fw {

void Beep();
// Whether a key is down now; key codes are X11 keysyms (e.g. 0xffe3 left Control).
bool KeyIsDown(unsigned keysym);
enum class Cursor { Arrow, Wait, IBeam, SplitterEastWest, SplitterNorthSouth, Finger };
void SetMouseCursor(Cursor cursor);
int ScreenWidth();
int ScreenHeight();
// The main screen's height less panels and docks.
int ScreenAvailableHeight();
int DoubleClickTime();  // milliseconds
// True when a display is (or can be) opened; opening it loads the desktop toolkit.
bool DisplayAvailable();

} // namespace fw
