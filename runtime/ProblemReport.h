#pragma once
// A problem that the runtime's user should learn of (a reply or a file that could not be
// written, a request that failed): one line "TernvaleRT: <line>" on standard error (control
// characters escaped as the debug log writes them), and the line in the debug log.
#include "framework/core/Text.h"

#include <string>

void ReportProblem(const fw::Text& line);

// Why a file that a requester named could not be written at the path, from the error
// number of the write: the system's text, or the link that was refused.
std::string WriteFailureReason(const fw::Text& path, int error);
