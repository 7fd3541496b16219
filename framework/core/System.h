#pragma once
// Desktop services that need the display; each works (quietly) without one.
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"

namespace fw {

void Beep();
// Whether a key is down now; key codes are X11 keysyms (e.g. 0xffe3 left Control).
bool KeyIsDown(unsigned keysym);
// Default is the desktop's own cursor (none set by the program).
enum class Cursor { Default, Arrow, Wait, IBeam, SplitterEastWest, SplitterNorthSouth, Finger };
// The application's mouse cursor, over every window it has and will show. It is on screen
// when the call returns, so a wait cursor set before a blocking call shows during it.
void SetMouseCursor(Cursor cursor);
int ScreenWidth();
int ScreenHeight();
// The main screen's height less panels and docks.
int ScreenAvailableHeight();
int DoubleClickTime(); // milliseconds
// True when a display is (or can be) opened; opening it loads the desktop toolkit.
bool DisplayAvailable();
// A program that draws nothing through GL says so before it first needs the display: the toolkit
// then comes up without its GL support, and neither maps the display's GL libraries nor probes the
// display's visuals through them. Every other program keeps the toolkit's GL.
void OpenDisplayWithoutGL();
// Whether the toolkit is to come up with its GL support (true unless the call above was made).
bool DisplayWantsGL();

} // namespace fw
