// A clipboard owner that floods its reader: it answers a request for text by INCR and then
// replaces the property with a one-byte piece over and over, without waiting for the reader
// to take a piece, until it is ended. Native, so that it floods as fast as any owner can.
//   clipboard_flood_owner     prints "ready" once it owns the clipboard
#include <X11/Xlib.h>

#include <cstdio>

namespace {

int IgnoreError(Display*, XErrorEvent*) {
    return 0; // a reader that gave up took its window away
}

void AnswerByIncr(Display* d, const XSelectionRequestEvent& request, Atom property) {
    const long announced = 4;
    XChangeProperty(d, request.requestor, property, XInternAtom(d, "INCR", False), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&announced), 1);
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.requestor = request.requestor;
    answer.xselection.selection = request.selection;
    answer.xselection.target = request.target;
    answer.xselection.property = property;
    answer.xselection.time = request.time;
    XSendEvent(d, request.requestor, False, 0, &answer);
    XFlush(d);
}

} // namespace

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    XSetErrorHandler(IgnoreError);
    const Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), owner, CurrentTime);
    XFlush(d);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        const Atom property = request.property != None ? request.property : request.target;
        AnswerByIncr(d, request, property);
        if (request.target == XInternAtom(d, "TARGETS", False)) continue;
        for (unsigned long piece = 0;; ++piece) {
            XChangeProperty(d, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>("a"), 1);
            if (piece % 1000 == 0) XFlush(d);
        }
    }
}
