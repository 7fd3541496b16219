#pragma once
// What a builder tool says when its options file could not be written: the file's path and
// the reason. The records stay in the window either way.
#include "framework/core/Text.h"

namespace toolrecords {

// "Save Database" and a build: the message, with "OK".
void ShowSaveFailure(const fw::Text& path, const fw::Text& reason);
// Quitting: the message and the question whether to quit all the same, with "Quit" and
// "Cancel" (the default). True for "Quit".
bool QuitAfterSaveFailure(const fw::Text& path, const fw::Text& reason);

} // namespace toolrecords
