#pragma once
// Which runtime carries the clipboard's requests on a display: one at a time, whichever user runs
// it, the one holding the display's manager selection "TERNVALERT_CLIPBOARD_CARRIER" (as clipboard
// managers hold theirs). Another runtime on the display leaves the clipboard's requests to it,
// says so once, and takes the role over once the holder has ended. Any client of the display may
// hold that selection: what is said names the holder by its window, and by the name the window
// gives itself (a runtime's names itself kTitle), never as a runtime for certain.
class ClipboardCarrierRole {
  public:
    // True when this runtime carries the clipboard's requests now: it holds the role (taking it
    // when nobody does), or there is no X11 display to share it on. Asked before each request is
    // carried.
    static bool Held();
    // Lets the role go, to the next runtime that asks: this one scans no more on its own (or only
    // its poll file). Asking again takes it again when nobody holds it.
    static void Release();

    static constexpr const char* kSelection = "TERNVALERT_CLIPBOARD_CARRIER";
    static constexpr const char* kTitle = "TernvaleRT clipboard carrier";
};
