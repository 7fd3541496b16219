#pragma once
// The kit's debug log: "ternvalert.log" in the user's desktop folder, one line per message,
// written only while ViewConst::gDebugConsole is on. A message that holds line breaks or
// other control characters still makes one line: they are written escaped (OneLine).
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"

#include <string>

namespace ViewConst {

// The text's UTF-8 bytes as one line: a backslash as "\\", CR, LF and tab as "\r", "\n" and
// "\t", every other C0 control character (below 0x20, and 0x7F) as "\xNN", and the
// characters that some readers take as line breaks, the C1 controls U+0080 to U+009F and
// U+2028, U+2029, as "\uNNNN" (hex digits in upper case). Everything else stays as it is.
std::string OneLine(const fw::Text& text);
// The code point of a C1 control (C2 80 to C2 9F) or of U+2028 / U+2029 (E2 80 A8 / A9)
// starting at bytes[i], with its length in bytes; 0 when none starts there: the characters
// besides the C0 controls that some readers take as line breaks.
unsigned LineBreakerAt(const std::string& bytes, size_t i, size_t& length);
// True while the log is written: a caller whose message is costly to build (a request, a
// long reply) builds it only then.
bool DebugLogOn();
// Appends the message (as OneLine gives it) and a line feed while the log is on; never raises: a log that
// cannot be written is skipped. Keeps the message in gDebugStr either way.
void DebugConsole(const fw::Text& message);
// The same, keeping the message itself (no copy of a long message stays behind).
void DebugConsole(fw::Text&& message);
// The log file's item (null when the desktop folder cannot be named).
fw::FolderItemPtr DebugLogFile();

} // namespace ViewConst
