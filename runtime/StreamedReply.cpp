#include "runtime/StreamedReply.h"
#include "kit/TicketChannel.h"
#include "runtime/CarrierFile.h"
#include <string>

namespace {

// A file read back for requests is only ever replaced: a FIFO or a device there is left to the
// carrier.
fw::ReplaceOptions Options(const ReplyOffer& offer, std::string* failure) {
    fw::ReplaceOptions options = offer.Options();
    options.regularFileOnly = offer.GetForm() == ReplyOffer::Form::ReadBack;
    options.failure = failure;
    return options;
}

} // namespace

StreamedReply::StreamedReply(ReplyOffer& offer)
    : offer_(offer), form_(offer.GetForm()), file_(offer.Path(), Options(offer, &failure_)) {}

std::shared_ptr<StreamedReply> StreamedReply::Open(ReplyOffer& offer) {
    std::shared_ptr<StreamedReply> reply(new StreamedReply(offer));
    if (!reply->file_.Open()) return nullptr;
    reply->intoStream_ = reply->file_.WritesInto();
    if (reply->form_ == ReplyOffer::Form::Response && !reply->file_.Write(TicketChannel::kResponse))
        return nullptr;
    return reply;
}

bool StreamedReply::Take(const char* data, size_t size) {
    // Marked before the look at givenUp_ (GiveUp marks and looks the other way round): a write
    // that GiveUp does not stop is one it knows of.
    begun_.store(true);
    if (givenUp_.load()) return false;
    if (!HeadAllowed(std::string_view(data, size))) {
        readsAsRequest_ = true;
        return false;
    }
    if (file_.Write(Written(std::string_view(data, size)))) return true;
    failed_ = true;
    return false;
}

std::string_view StreamedReply::Written(std::string_view piece) {
    return form_ == ReplyOffer::Form::Response ? text_.Next(piece) : piece;
}

bool StreamedReply::HeadAllowed(std::string_view piece) {
    const size_t envelope = std::char_traits<char>::length(TicketChannel::kRequestFile);
    if (form_ != ReplyOffer::Form::ReadBack || head_.size() >= envelope) return true;
    head_.append(piece.substr(0, envelope - head_.size()));
    return head_.size() < envelope || !CarrierFile::ReadsAsLocalRequest(fw::Text(head_, fw::Encoding::None));
}

void StreamedReply::Finish(bool answered) {
    if (readsAsRequest_ || (!failed_ && !answered && !intoStream_)) return;
    offer_.SetDelivered();
    const bool ended = !failed_ && (form_ != ReplyOffer::Form::Response || file_.Write(text_.Last()));
    if (ended && file_.Commit()) {
        if (!answered) SayCutShort();
        return;
    }
    CarrierFile::ReportLostReply(offer_.Path(), failure_.c_str());
}

void StreamedReply::GiveUp() {
    givenUp_.store(true);
    if (!intoStream_) return;
    offer_.SetDelivered();
    SayCutShort();
}

// A stream's reader cannot tell a page that stopped coming from a whole one: it is said.
void StreamedReply::SayCutShort() const {
    if (begun_.load())
        CarrierFile::ReportLostReply(offer_.Path(), "the reply is cut short: the page stopped coming");
}
