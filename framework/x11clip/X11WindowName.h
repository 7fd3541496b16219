#pragma once
// The name a window gives itself (its WM_NAME), read as another client of the display sees it:
// any client names its windows as it likes, so the name is cut to the room given and kept to
// printable ASCII but the double quote and the backslash (it is said in quotes, and must not end
// them), each other byte shown as "?", before anyone prints it.
#include <X11/Xlib.h>

namespace x11manager {

// Writes the window's name into "out" (of "size" bytes, at least 4), ended by a 0: "" when the
// window has no name of 8-bit text or is gone; a name longer than the room ends in "...".
void ReadWindowName(Display* display, Window window, char* out, int size);

} // namespace x11manager
