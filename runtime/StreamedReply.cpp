#include "runtime/StreamedReply.h"
#include "kit/TicketChannel.h"
#include "runtime/CarrierFile.h"
#include <string>

namespace {

fw::ReplaceOptions FileOnly(fw::ReplaceOptions options, std::string* failure) {
    options.regularFileOnly = true;
    options.failure = failure;
    return options;
}

} // namespace

StreamedReply::StreamedReply(ReplyOffer& offer)
    : offer_(offer), readBack_(offer.ReadBack()), file_(offer.Path(), FileOnly(offer.Options(), &failure_)) {}

std::shared_ptr<StreamedReply> StreamedReply::Open(ReplyOffer& offer) {
    std::shared_ptr<StreamedReply> reply(new StreamedReply(offer));
    if (!reply->file_.Open()) return nullptr;
    return reply;
}

bool StreamedReply::Take(const char* data, size_t size) {
    if (!HeadAllowed(std::string_view(data, size))) {
        readsAsRequest_ = true;
        return false;
    }
    if (file_.Write(std::string_view(data, size))) return true;
    failed_ = true;
    return false;
}

bool StreamedReply::HeadAllowed(std::string_view piece) {
    const size_t envelope = std::char_traits<char>::length(TicketChannel::kRequestFile);
    if (!readBack_ || head_.size() >= envelope) return true;
    head_.append(piece.substr(0, envelope - head_.size()));
    return head_.size() < envelope || !CarrierFile::ReadsAsLocalRequest(fw::Text(head_, fw::Encoding::None));
}

void StreamedReply::Finish(bool answered) {
    if (readsAsRequest_ || (!failed_ && !answered)) return;
    offer_.SetDelivered();
    if (!failed_ && file_.Commit()) return;
    CarrierFile::ReportLostReply(offer_.Path(), failure_.c_str());
}
