#include "runtime/ProblemReport.h"

#include "framework/core/FileOps.h"
#include "kit/KitDebugLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>

void ReportProblem(const fw::Text& line) noexcept {
    try {
        std::fprintf(stderr, "TernvaleRT: %s\n", ViewConst::OneLine(line).c_str());
    } catch (const std::exception&) {
        // No memory for the escaped line: the line as it stands, which the caller built.
        std::fprintf(stderr, "TernvaleRT: %.*s\n", int(line.Bytes().size()), line.Bytes().data());
    }
    try {
        ViewConst::DebugConsole(line);
    } catch (const std::exception&) {
    }
}

void ReportProblem(const char* first, const char* second) noexcept {
    try {
        ReportProblem(fw::Text(std::string(first) + second));
    } catch (const std::exception&) {
        std::fprintf(stderr, "TernvaleRT: %s%s\n", first, second);
    }
}

void ReportProblemOnce(const std::string& line) noexcept {
    constexpr size_t kRemembered = 8;
    static std::deque<std::string> recentlySaid;
    try {
        ViewConst::DebugConsole(fw::Text(line));
        if (std::find(recentlySaid.begin(), recentlySaid.end(), line) != recentlySaid.end()) return;
        if (recentlySaid.size() == kRemembered) recentlySaid.pop_front();
        recentlySaid.push_back(line);
    } catch (const std::exception&) {
    }
    std::fprintf(stderr, "TernvaleRT: %s\n", line.c_str());
}

std::string WriteFailureReason(const fw::Text& path, int error) {
    if (error == ELOOP) {
        const std::string link = fw::UntrustedFolderLink(path);
        if (!link.empty())
            return "refused to follow " + link + ": another user's link in a shared sticky folder";
    }
    return std::strerror(error);
}
