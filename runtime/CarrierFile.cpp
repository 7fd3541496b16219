#include "runtime/CarrierFile.h"
#include "kit/KitDebugLog.h"
#include "kit/TicketChannel.h"
#include "runtime/CarrierAnswer.h"
#include "runtime/ProblemReport.h"
#include "runtime/ReplyOffer.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

std::optional<fw::Text> CarrierFile::ReadControl(const fw::Text& path) {
    try {
        fw::CarefulRead read = ReadControlQuietly(path);
        if (read.bytes) return AsText(std::move(*read.bytes));
        if (read.refusal != fw::ReadRefusal::Missing) LogRefusal(path, fw::RefusalText(read.refusal));
    } catch (const std::exception& e) {
        ReportLeftInPlace(path, e.what());
    }
    return std::nullopt;
}

std::optional<CarrierFile::Taken> CarrierFile::Take(const fw::Text& path) {
    auto text = ReadControl(path);
    if (!text) return std::nullopt;
    try {
        std::optional<Taken> taken(std::in_place);
        if (!CarrierAnswer::HasEnvelope(*text, TicketChannel::kRequest)) {
            taken->text = std::move(*text);
            return taken;
        }
        taken->text = CarrierAnswer::TakeAfterEnvelope(*text, TicketChannel::kRequest);
        text.reset();
        taken->request = true;
        // Nothing that can fail comes after this: the request is answered from here on.
        Delete(path);
        return taken;
    } catch (const std::exception& e) {
        ReportLeftInPlace(path, e.what());
        return std::nullopt;
    }
}

fw::Text CarrierFile::Answer(const fw::Text& path, fw::Text request) {
    fw::Text written;
    // A long reply may be written into the file by its handler as it comes. Without the offer
    // (memory running out here) the reply is written as usual.
    std::optional<ReplyOffer> offer;
    try {
        offer.emplace(path, ReplyOptions(ReplyPlace::Channel), ReplyOffer::Form::Response);
    } catch (const std::exception&) {
    }
    // One reference for the delivery: it then fits the function object, which asks no memory
    // on the way to the failure boundary.
    struct Place {
        const fw::Text& path;
        fw::Text& written;
        const std::optional<ReplyOffer>& offer;
    } place{path, written, offer};
    CarrierAnswer::Carry(std::move(request), [&place](fw::Text reply) {
        if (place.offer && place.offer->Delivered()) return;
        place.written = CarrierAnswer::Enveloped(std::move(reply));
        WriteReply(place.path, place.written, ReplyPlace::Channel);
    });
    return written;
}

void CarrierFile::ReportLeftInPlace(const fw::Text& path, const char* reason) {
    ReportProblemOnce(path.ToUTF8() + ": the request is left in place: " + reason);
}

fw::CarefulRead CarrierFile::ReadControlQuietly(const fw::Text& path) {
    return fw::ReadFileCarefully(path, TicketChannel::ControlFileChecks());
}

std::optional<fw::Text> CarrierFile::ReadLocal(const fw::Text& path) {
    fw::CarefulReadOptions options;
    options.noFollow = false;
    options.requireRegular = true;
    options.maxBytes = TicketChannel::kMaxBytes;
    std::optional<fw::FileStamp>& looked = LocalLooked();
    options.unlessStamped = looked;
    const int64_t lookedAt = fw::NowRealtimeNs();
    try {
        fw::CarefulRead read = fw::ReadFileCarefully(path, options);
        if (read.refusal == fw::ReadRefusal::Unchanged) return std::nullopt;
        looked.reset();
        if (read.bytes) {
            fw::Text text = AsText(std::move(*read.bytes));
            // A request is answered, which changes the file, or left in place (memory running
            // out on its way) to be tried again at the next look: its stamp is not kept.
            if (!CarrierAnswer::HasEnvelope(text, TicketChannel::kRequestFile))
                looked = fw::SettledStamp(read.stamp, lookedAt);
            return text;
        }
        looked = fw::SettledStamp(read.stamp, lookedAt);
        if (read.refusal != fw::ReadRefusal::Missing) LogRefusal(path, fw::RefusalText(read.refusal));
    } catch (const std::exception& e) {
        ReportLeftInPlace(path, e.what());
    }
    return std::nullopt;
}

std::optional<fw::FileStamp>& CarrierFile::LocalLooked() {
    static std::optional<fw::FileStamp> looked;
    return looked;
}

const char* const CarrierFile::kReadsAsLocalRequest =
    "the reply begins as a request and is not written into the local control file";

bool CarrierFile::ReadsAsLocalRequest(const fw::Text& reply) {
    return CarrierAnswer::HasEnvelope(reply, TicketChannel::kRequestFile);
}

fw::ReplaceOptions CarrierFile::ReplyOptions(ReplyPlace place) {
    fw::ReplaceOptions options;
    options.mode = 0600;
    options.keepMode = false;
    options.durable = false; // the peer reads the reply at once; no need to wait for the disk
    options.noLinkInPath = place == ReplyPlace::Channel;
    options.trustedLinksOnly = place == ReplyPlace::Requested;
    // A slow but real reader of a long reply (a pager, a rate-limited consumer) is not cut:
    // only a stall of the reader ends the write.
    options.readerWait = fw::ReaderWait::ForReplies();
    return options;
}

bool CarrierFile::WriteReply(const fw::Text& path, const fw::Text& text, ReplyPlace place) {
    fw::ReplaceOptions options = ReplyOptions(place);
    // A reply of raw bytes (a web page's body) goes out as it came; any other text as UTF-8
    // (converted only when it is not UTF-8 already, so that a long reply is not copied).
    const bool asItIs = text.GetEncoding() == fw::Encoding::None ||
                        (text.GetEncoding() == fw::Encoding::UTF8 && text.IsValid());
    std::string converted;
    if (!asItIs) converted = text.ToUTF8();
    std::string failure;
    options.failure = &failure;
    if (fw::ReplaceFileContents(path, asItIs ? text.Bytes() : converted, options)) return true;
    const int error = errno;
    const std::string reason = place == ReplyPlace::Channel
                                   ? (error == ELOOP ? fw::RefusalText(fw::ReadRefusal::LinkInPath) : failure)
                               : error == ELOOP && !fw::UntrustedFolderLink(path).empty()
                                   ? WriteFailureReason(path, error)
                                   : failure;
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

fw::Text CarrierFile::AsText(std::string bytes) {
    fw::Text text(std::move(bytes), fw::Encoding::UTF8);
    if (text.IsValid()) return text;
    text = fw::Text(text.Bytes(), fw::Encoding::MacRoman);
    return text.ConvertEncoding(fw::Encoding::UTF8);
}

// Refusals go to standard error and to the debug log. A file that stays refused is
// reported once, not at every scan.
void CarrierFile::LogRefusal(const fw::Text& path, const char* reason) {
    ReportProblemOnce("Refused " + path.ToUTF8() + ": " + reason);
}
