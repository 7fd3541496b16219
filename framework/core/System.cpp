/*
 * Forwards each desktop query or action to the display backend. When no backend is given, it
 * returns a fixed fallback: nothing done, false, 0, or 400 milliseconds.
 */
#include "framework/core/System.h"
#include "framework/core/DisplayBackend.h"

namespace fw {

void Beep() {
    if (auto* d = Display()) d->Beep();
}

bool KeyIsDown(unsigned keysym) {
    auto* d = Display();
    return d && d->KeyIsDown(keysym);
}

void SetMouseCursor(Cursor cursor) {
    // Uses DisplayIfOpen rather than Display, unlike every other call here.
    if (auto* d = DisplayIfOpen()) d->SetCursor(cursor);
}

int ScreenWidth() {
    auto* d = Display();
    return d ? d->ScreenWidth() : 0;
}

int ScreenHeight() {
    auto* d = Display();
    return d ? d->ScreenHeight() : 0;
}

int ScreenAvailableHeight() {
    auto* d = Display();
    return d ? d->ScreenAvailableHeight() : 0;
}

int DoubleClickTime() {
    auto* d = Display();
    return d ? d->DoubleClickTime() : 400;
}

} // namespace fw
