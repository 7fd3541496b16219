#pragma once
// The C entry table of the manager selections kept by the light X11 module (libfwx11clip.so,
// entry function "fw_x11clip_manager_entry"): a selection of the display that one program holds
// at a time, as clipboard managers hold theirs, so that programs doing one job for the whole
// display (whichever user runs them) learn which of them does it.

extern "C" {
enum {
    FW_MANAGER_NO_DISPLAY = -1, // no X11 display to share the job on
    FW_MANAGER_ELSEWHERE = 0,   // another program holds the selection
    FW_MANAGER_HELD = 1,        // this program holds it
    // Nobody holds it, and this program could not take it: its window was destroyed by another
    // client each time it was made. Tried again at the next call.
    FW_MANAGER_LOST = 2,
};

struct FwManagerSelectionTable {
    int version; // 2
    // Holds the named selection: taken, with the display server's time, when nobody holds it, and
    // confirmed by the server; an FW_MANAGER_ status. Never taken from another holder. The window
    // it is held by is named "title", what it says of itself to the display's other clients.
    int (*hold)(const char* name, const char* title);
    // Lets the selection go, when this program holds it.
    void (*release)(const char* name);
    // The window holding the named selection now (0: none, or no display), and into "title" (of
    // "size" bytes, ended by a 0) the name that window gives itself, in printable ASCII but quotes and
    // backslashes ("" when it gives none).
    unsigned long (*holder)(const char* name, char* title, int size);
};
typedef const FwManagerSelectionTable* (*FwManagerSelectionEntry)(void);
}
