#pragma once
// A manager selection of the display: one program on the display holds it at a time, whichever
// user runs it, as clipboard managers hold theirs. A program that does a job for the whole
// display holds one named for the job, and leaves the job to the holder while another holds it.
// It goes when its holder ends, and the next program to ask takes it.
#include <string>

namespace fw {

class ManagerSelection {
  public:
    enum class State {
        Held,      // this program holds it (taken now, or before)
        Elsewhere, // another program on the display holds it
        NoDisplay, // there is no X11 display to share the job on
        Lost,      // nobody holds it, and another client destroyed each window taking it was tried with
    };
    // Holds the selection, taking it when nobody does (never from another holder), as the display
    // server confirms. Asked again before each piece of the job: a holder that ended is seen gone.
    // The window it is held by names itself "title" to the display's other clients.
    static State Hold(const std::string& name, const std::string& title);
    // Lets it go, so that another program takes the job.
    static void Release(const std::string& name);

    // The holder as the display shows it: its window (0: none) and the name that window gives
    // itself, printable ASCII but quotes and backslashes. Any client can hold a selection and give its window
    // any name: this is what the holder says of itself, never proof of what it is.
    struct Holder {
        unsigned long window = 0;
        std::string title;
    };
    static Holder HolderOf(const std::string& name);
};

} // namespace fw
