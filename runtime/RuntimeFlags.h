#pragma once
// The runtime's channel flags: process-wide state shared by the start-up, the control
// window's timers, the carrier scan and the channel keywords. Main thread only, no locks.
#include "framework/core/Text.h"

namespace TicketModule {

// Keep serving after an answer: set by "RUNUNTILQUIT", cleared by "QUIT" and at start-up.
inline bool fKeepRunning = false;
// Closing the control window quits the runtime only while this is true (set at the end of
// start-up; "WINDOWHIDE" clears it for the duration of ShutdownWindow::HideIt).
inline bool fCtrlEnabled = false;
// Poll mode, and the poll file's path, set together by a "POLLFORCOMMAND:" control file.
inline bool fPollForCommand = false;
inline fw::Text fPollForCommandCF;

} // namespace TicketModule

namespace Security {
// Brings the runtime to the front after an answer started the finished timer. Nothing to
// do on this desktop: the runtime shows no window while it answers.
inline void MyProcessToTop() {}
} // namespace Security
