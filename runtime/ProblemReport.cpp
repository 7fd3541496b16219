#include "runtime/ProblemReport.h"

#include "framework/core/FileOps.h"
#include "kit/KitDebugLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void ReportProblem(const fw::Text& line) {
    std::fprintf(stderr, "TernvaleRT: %s\n", ViewConst::OneLine(line).c_str());
    ViewConst::DebugConsole(line);
}

std::string WriteFailureReason(const fw::Text& path, int error) {
    if (error == ELOOP) {
        const std::string link = fw::UntrustedFolderLink(path);
        if (!link.empty())
            return "refused to follow " + link + ": another user's link in a shared sticky folder";
    }
    return std::strerror(error);
}
