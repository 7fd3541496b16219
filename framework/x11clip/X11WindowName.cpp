#include "framework/x11clip/X11WindowName.h"
#include <X11/Xatom.h>

namespace x11manager {
namespace {

// A byte of the name as it is shown: printable ASCII but what would end or escape the quotes the
// name is said in.
char Shown(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\' ? char(byte) : '?';
}

} // namespace

void ReadWindowName(Display* display, Window window, char* out, int size) {
    out[0] = 0;
    const int room = size - 4; // room for "..." and the ending 0
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // At most the room, in 4-byte units, rounded up: the rest of a long name is never read in.
    const long units = (room + 3) / 4;
    if (XGetWindowProperty(display, window, XA_WM_NAME, 0, units, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
        return;
    if (format == 8 && data) {
        int n = 0;
        for (; n < room && n < int(count); ++n)
            out[n] = Shown(data[n]);
        const bool cut = after > 0 || int(count) > room;
        for (int dot = 0; cut && dot < 3; ++dot)
            out[n++] = '.';
        out[n] = 0;
    }
    if (data) XFree(data);
}

} // namespace x11manager
