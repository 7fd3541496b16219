#pragma once
// A problem that the runtime's user should learn of (a reply or a file that could not be
// written, a request that failed): one line "TernvaleRT: <line>" on standard error (control
// characters escaped as the debug log writes them), and the line in the debug log. Memory running
// out on the way costs the escaping (or the log line), never the report on standard error.
#include "framework/core/Text.h"

#include <string>

void ReportProblem(const fw::Text& line) noexcept;
// A problem met again at every scan while its cause lasts (a refused file, a request left where
// it is): the line in the debug log every time, on standard error when it is none of the last
// few lines said this way, so that two problems met at every scan are not said at every scan.
void ReportProblemOnce(const std::string& line) noexcept;
// The same for a line in two parts (a message and a reason), put together here.
void ReportProblem(const char* first, const char* second) noexcept;

// Why a file that a requester named could not be written at the path, from the error
// number of the write: the system's text, or the link that was refused.
std::string WriteFailureReason(const fw::Text& path, int error);
