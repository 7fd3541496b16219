// A clipboard owner that floods its reader: it answers a request by INCR and then replaces the
// property with a one-item piece over and over, without waiting for the reader to take a
// piece, until it is ended. Native, so that it floods as fast as any owner can.
//   clipboard_flood_owner          floods the text; the list of targets is answered at once
//   clipboard_flood_owner targets  floods the list of targets in 32-bit pieces; the text
//                                  ("text") is answered at once
// It prints "ready" once it owns the clipboard.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

int IgnoreError(Display*, XErrorEvent*) {
    return 0; // a reader that gave up took its window away
}

void Notify(Display* d, const XSelectionRequestEvent& request, Atom property) {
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

void AnswerByIncr(Display* d, const XSelectionRequestEvent& request, Atom property) {
    const long announced = 4;
    XChangeProperty(d, request.requestor, property, XInternAtom(d, "INCR", False), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&announced), 1);
    Notify(d, request, property);
}

[[noreturn]] void Flood(Display* d, const XSelectionRequestEvent& request, Atom property, bool atoms) {
    const long item = long(XInternAtom(d, "TARGETS", False));
    for (unsigned long piece = 0;; ++piece) {
        if (atoms)
            XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&item), 1);
        else
            XChangeProperty(d, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>("a"), 1);
        if (piece % 1000 == 0) XFlush(d);
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool floodTargets = argc > 1 && std::strcmp(argv[1], "targets") == 0;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    XSetErrorHandler(IgnoreError);
    const Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), owner, CurrentTime);
    XFlush(d);
    std::printf("ready\n");
    std::fflush(stdout);
    const Atom targets = XInternAtom(d, "TARGETS", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        const Atom property = request.property != None ? request.property : request.target;
        const bool isTargets = request.target == targets;
        if (isTargets == floodTargets) {
            AnswerByIncr(d, request, property);
            Flood(d, request, property, floodTargets);
        }
        if (isTargets) {
            const long list[] = {long(targets), long(utf8)};
            XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 2);
            Notify(d, request, property);
        } else if (request.target == utf8) {
            XChangeProperty(d, request.requestor, property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>("text"), 4);
            Notify(d, request, property);
        } else {
            Notify(d, request, None);
        }
    }
}
