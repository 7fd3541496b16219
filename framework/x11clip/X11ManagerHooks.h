#pragma once
// The manager selections' connection keeps nothing it reads: every event is dropped as Xlib reads
// it, and every error is dropped too, so that another client can neither fill the connection's
// queue (any client may send events to any window) nor end the program (any client may destroy
// our window, and the next request naming it is refused).
#include <X11/Xlib.h>

namespace x11manager {

// What the hooks saw, for the one connection they are installed on.
struct Reports {
    Window window = 0;          // the window holding the selections
    Atom stamp = 0;             // its property whose changes give the server's time
    Time stamped = CurrentTime; // the time of the last change of it read
    bool refused = false;       // a request naming the window was refused (it is gone)
};

// Installs the hooks on the connection; they write into the reports given.
void Install(Display* display, Reports& reports);

} // namespace x11manager
