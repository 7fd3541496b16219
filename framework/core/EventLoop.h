#pragma once
// The main loop. Nested loops run until their condition holds; a quit request ends every
// loop, nested ones included.
#include <functional>

namespace fw {

// Runs the main loop until done() is true (checked after every dispatch) or a quit was
// requested. With a null done, runs until quit.
void RunLoopUntil(const std::function<bool()>& done);
void RequestQuit(int exitCode);
bool QuitRequested();
int QuitCode();
// Clears a quit request (tests only).
void ResetQuitRequest();
// Schedules f to run once on the main loop as soon as it is idle (guarded).
void RunSoon(std::function<void()> f);
// Calls f after `milliseconds` on the main loop (guarded).
void RunLater(int milliseconds, std::function<void()> f);

} // namespace fw
