#pragma once
// The kit's debug log: "ternvalert.log" in the user's desktop folder, one line per message,
// written only while ViewConst::gDebugConsole is on.
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"

namespace ViewConst {

// Appends the message and a line feed while the log is on; never raises: a log that
// cannot be written is skipped. Keeps the message in gDebugStr either way.
void DebugConsole(const fw::Text& message);
// The same, keeping the message itself (no copy of a long message stays behind).
void DebugConsole(fw::Text&& message);
// The log file's item (null when the desktop folder cannot be named).
fw::FolderItemPtr DebugLogFile();

} // namespace ViewConst
