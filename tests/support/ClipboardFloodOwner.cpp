// A clipboard owner that floods its reader: it answers a request by INCR and then replaces the
// property with a one-item piece over and over, without waiting for the reader to take a
// piece, until it is ended. Native, so that it floods as fast as any owner can.
//   clipboard_flood_owner          floods the text; the list of targets is answered at once
//   clipboard_flood_owner targets  floods the list of targets in 32-bit pieces; the text
//                                  ("text") is answered at once
//   clipboard_flood_owner shorten [incr]
//                                  answers the text with 200 KiB that begin "REQUEST:ECHO;"
//                                  (or by INCR), then for two seconds replaces it with one byte
//                                  and with the whole by turns, without waiting: a reader that
//                                  reads the property in slices finds it cut short between two
//   clipboard_flood_owner vanish
//                                  answers the text by INCR: a first piece of 200 KiB that
//                                  begins "REQUEST:ECHO;", given when asked for, then for two
//                                  seconds a 200 KiB piece written and deleted again by turns,
//                                  without waiting: a reader that keeps a piece where it is
//                                  finds it gone
// It prints "ready" once it owns the clipboard.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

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

// Answers the text whole (or by INCR), then cuts it to one byte and gives it back whole by
// turns, without waiting, for two seconds; each turn ends with the short one, where the display
// server switches to the reader. Then it answers requests again.
void Shorten(Display* d, const XSelectionRequestEvent& request, Atom property, bool incr) {
    std::string text(200 * 1024, 'k');
    text.replace(0, 13, "REQUEST:ECHO;");
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (incr)
        AnswerByIncr(d, request, property);
    else {
        XChangeProperty(d, request.requestor, property, request.target, 8, PropModeReplace, bytes,
                        int(text.size()));
        Notify(d, request, property);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        XChangeProperty(d, request.requestor, property, request.target, 8, PropModeReplace, bytes,
                        int(text.size()));
        XChangeProperty(d, request.requestor, property, request.target, 8, PropModeReplace, bytes, 1);
        XSync(d, False);
    }
}

// Waits until the reader deletes the property (it asks for the next piece), two seconds at most.
bool AwaitDeletion(Display* d, Window requestor, Atom property) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        XEvent event;
        while (XPending(d)) {
            XNextEvent(d, &event);
            if (event.type == PropertyNotify && event.xproperty.window == requestor &&
                event.xproperty.atom == property && event.xproperty.state == PropertyDelete)
                return true;
        }
        XSync(d, False);
    }
    return false;
}

// Answers the text by INCR with a first piece given as asked, then writes a piece and deletes it
// again by turns for two seconds, without waiting. Then it answers requests again.
void Vanish(Display* d, const XSelectionRequestEvent& request, Atom property) {
    std::string text(200 * 1024, 'v');
    text.replace(0, 13, "REQUEST:ECHO;");
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    XSelectInput(d, request.requestor, PropertyChangeMask);
    AnswerByIncr(d, request, property);
    if (!AwaitDeletion(d, request.requestor, property)) return;
    XChangeProperty(d, request.requestor, property, request.target, 8, PropModeReplace, bytes,
                    int(text.size()));
    XFlush(d);
    if (!AwaitDeletion(d, request.requestor, property)) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        XChangeProperty(d, request.requestor, property, request.target, 8, PropModeReplace, bytes,
                        int(text.size()));
        XDeleteProperty(d, request.requestor, property);
        XSync(d, False);
    }
    XSelectInput(d, request.requestor, NoEventMask);
}

} // namespace

int main(int argc, char** argv) {
    const bool floodTargets = argc > 1 && std::strcmp(argv[1], "targets") == 0;
    const bool shorten = argc > 1 && std::strcmp(argv[1], "shorten") == 0;
    const bool shortenIncr = shorten && argc > 2 && std::strcmp(argv[2], "incr") == 0;
    const bool vanish = argc > 1 && std::strcmp(argv[1], "vanish") == 0;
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
        if (shorten && request.target == utf8) {
            Shorten(d, request, property, shortenIncr);
            continue;
        }
        if (vanish && request.target == utf8) {
            Vanish(d, request, property);
            continue;
        }
        if (!shorten && !vanish && isTargets == floodTargets) {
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
