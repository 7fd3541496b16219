#pragma once
// The runtime's request dispatcher and the handlers that it runs.
//
// Every carrier (command line, control files, poll file, clipboard, debug command window)
// takes the request out of its envelope and hands the bare text to DoValidation, then sends
// back, through the same carrier, whatever text DoValidation returns.
#include "framework/core/Text.h"
#include "runtime/KeywordTable.h"
#include "runtime/services/NetworkServices.h"
#include <string>
#include <vector>

namespace Commands {

// Trims and logs the request, drops an optional "DEBUG;" prefix, deciphers it when it
// arrives enciphered, splits it at ";", runs the keyword's handler, enciphers the reply
// when the request was enciphered, logs the reply and returns it. A field count that does
// not fit the keyword, and a keyword that matches none, give "InvalidParameterCount". A
// handler that throws gives "FAILED" and is reported once, "<keyword>: <what>", on
// standard error and in the debug log (when that is on). Main thread only; some handlers
// wait in a nested event loop (web requests, dialogs). The request is taken over: a caller
// that moves it in keeps a long request from being copied.
fw::Text DoValidation(fw::Text request);
// The same with another keyword table in place of the channel's.
fw::Text DoValidation(fw::Text request, const std::vector<Keywords::Keyword>& table);

// Opens a file item: a program is started, anything else goes to the desktop's default
// application. Empty when it was, else why not (nothing at the path, or the launch failed).
std::string RunFailure(const fw::Text& path);

} // namespace Commands
