#include "runtime/StreamedReply.h"
#include "runtime/CarrierFile.h"

namespace {

fw::ReplaceOptions FileOnly(fw::ReplaceOptions options, std::string* failure) {
    options.regularFileOnly = true;
    options.failure = failure;
    return options;
}

} // namespace

StreamedReply::StreamedReply(ReplyOffer& offer)
    : offer_(offer), file_(offer.Path(), FileOnly(offer.Options(), &failure_)) {}

std::shared_ptr<StreamedReply> StreamedReply::Open(ReplyOffer& offer) {
    std::shared_ptr<StreamedReply> reply(new StreamedReply(offer));
    if (!reply->file_.Open()) return nullptr;
    return reply;
}

bool StreamedReply::Take(const char* data, size_t size) {
    if (file_.Write(std::string_view(data, size))) return true;
    failed_ = true;
    return false;
}

void StreamedReply::Finish(bool answered) {
    if (!failed_ && !answered) return;
    offer_.SetDelivered();
    if (!failed_ && file_.Commit()) return;
    CarrierFile::ReportLostReply(offer_.Path(), failure_.c_str());
}
