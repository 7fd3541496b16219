#pragma once
// What a builder tool says when its options file could not be written: the file's path and
// the reason. The records stay in the window either way.
#include "framework/core/Text.h"
#include "tools/common/RecordConflict.h"

#include <vector>

namespace toolrecords {

// "Save Database" and a build: the message, with "OK".
void ShowSaveFailure(const fw::Text& path, const fw::Text& reason);
// Quitting: the message and the question whether to quit all the same, with "Quit" and
// "Cancel" (the default). True for "Quit".
bool QuitAfterSaveFailure(const fw::Text& path, const fw::Text& reason);

// A save refused because another copy changed the same records: the message names each
// thing in conflict and what the other copy did to it, and offers "Take Theirs" (the other
// copy's version of those, this copy's other changes saved), "Keep Mine" (this copy's
// version saved over theirs) and "Cancel" (the default: nothing saved, everything stays in
// the window). Refuse for "Cancel".
ConflictChoice AskAboutConflicts(const fw::Text& path, const std::vector<RecordConflict>& conflicts,
                                 bool quitting);

} // namespace toolrecords
