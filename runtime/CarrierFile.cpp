#include "runtime/CarrierFile.h"
#include "kit/KitDebugLog.h"
#include "kit/TicketChannel.h"
#include "runtime/ProblemReport.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

std::optional<fw::Text> CarrierFile::ReadControl(const fw::Text& path) {
    const fw::CarefulRead read = ReadControlQuietly(path);
    if (read.bytes) return AsText(*read.bytes);
    if (read.refusal != fw::ReadRefusal::Missing) LogRefusal(path, fw::RefusalText(read.refusal));
    return std::nullopt;
}

fw::CarefulRead CarrierFile::ReadControlQuietly(const fw::Text& path) {
    return fw::ReadFileCarefully(path, TicketChannel::ControlFileChecks());
}

fw::Text CarrierFile::ReadLocal(const fw::Text& path) {
    fw::CarefulReadOptions options;
    options.noFollow = false;
    options.requireRegular = true;
    options.maxBytes = TicketChannel::kMaxBytes;
    const fw::CarefulRead read = fw::ReadFileCarefully(path, options);
    if (read.bytes) return AsText(*read.bytes);
    if (read.refusal != fw::ReadRefusal::Missing) LogRefusal(path, fw::RefusalText(read.refusal));
    return fw::Text();
}

bool CarrierFile::WriteReply(const fw::Text& path, const fw::Text& text, ReplyPlace place) {
    fw::ReplaceOptions options;
    options.mode = 0600;
    options.keepMode = false;
    options.durable = false; // the peer reads the reply at once; no need to wait for the disk
    options.noLinkInPath = place == ReplyPlace::Channel;
    options.trustedLinksOnly = place == ReplyPlace::Requested;
    // A reply of raw bytes (a web page's body) goes out as it came; any other text as UTF-8
    // (converted only when it is not UTF-8 already, so that a long reply is not copied).
    const bool asItIs = text.GetEncoding() == fw::Encoding::None ||
                        (text.GetEncoding() == fw::Encoding::UTF8 && text.IsValid());
    std::string converted;
    if (!asItIs) converted = text.ToUTF8();
    if (fw::ReplaceFileContents(path, asItIs ? text.Bytes() : converted, options)) return true;
    const int error = errno;
    const std::string reason = place == ReplyPlace::Requested ? WriteFailureReason(path, error)
                               : error == ELOOP               ? fw::RefusalText(fw::ReadRefusal::LinkInPath)
                                                              : std::strerror(error);
    ReportLostReply(path, reason.c_str());
    return false;
}

void CarrierFile::ReportLostReply(const fw::Text& path, const char* reason) {
    ReportProblem(fw::Text(path.ToUTF8() + ": " + reason));
}

bool CarrierFile::PollPathAcceptable(const fw::Text& path) {
    if (!path.Bytes().starts_with('/')) {
        LogRefusal(path, "the poll path is not absolute");
        return false;
    }
    // Only the kind and the owner matter here: a limit of 0 bytes stops before any read.
    fw::CarefulReadOptions checks = TicketChannel::ControlFileChecks();
    checks.maxBytes = 0;
    const fw::ReadRefusal refusal = fw::ReadFileCarefully(path, checks).refusal;
    if (refusal == fw::ReadRefusal::None || refusal == fw::ReadRefusal::Missing ||
        refusal == fw::ReadRefusal::TooLarge)
        return true;
    LogRefusal(path, fw::RefusalText(refusal));
    return false;
}

void CarrierFile::Delete(const fw::Text& path) {
    fw::RemoveFile(path, true);
}

fw::Text CarrierFile::AsText(const std::string& bytes) {
    fw::Text text(bytes, fw::Encoding::UTF8);
    return text.IsValid() ? text
                          : fw::Text(bytes, fw::Encoding::MacRoman).ConvertEncoding(fw::Encoding::UTF8);
}

// Refusals go to standard error and to the debug log. A file that stays refused is
// reported once, not at every scan.
void CarrierFile::LogRefusal(const fw::Text& path, const char* reason) {
    static std::string lastReported;
    const std::string message = "Refused " + path.ToUTF8() + ": " + reason;
    ViewConst::DebugConsole(fw::Text(message));
    if (message == lastReported) return;
    lastReported = message;
    std::fprintf(stderr, "TernvaleRT: %s\n", message.c_str());
}
