// Keywords that reach the web: plain HTTP, the public IP address and the internet time.
#include "runtime/KeywordHandlers.h"

#include "framework/core/Date.h"
#include "kit/KitHttpClient.h"
#include "runtime/CarrierFile.h"
#include "runtime/ReplyOffer.h"
#include "runtime/SecretFields.h"
#include "runtime/StreamedReply.h"
#include "runtime/services/NetworkServices.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace Keywords {
namespace {

constexpr int64_t kDefaultTimeoutSeconds = 10;

// Field 2 as the timeout, or the default when the request has only its keyword.
int64_t OptionalTimeout(const Commands::RequestFields& request) {
    return request.Count() == 1 ? kDefaultTimeoutSeconds : request.WholeNumberField(2);
}

// The internet time as "YYYY-MM-DD HH:MM:SS", shifted to the local clock when asked.
fw::Text InternetTime(const Commands::RequestFields& request, bool local) {
    int64_t seconds = TicketModule::GetInternetTime(OptionalTimeout(request));
    if (seconds == 0) return fw::Text("FAILED");
    if (local) seconds = TicketModule::GMTtoLocalRawSeconds(seconds);
    return fw::Date(static_cast<double>(seconds)).SQLDateTime();
}

// The request's answer (its body empty when none came). A request that carries a password, in
// its address or in a form field of a password's name, follows redirects only to its own
// scheme, host and port. A sink takes the body in place of the result.
KitHttpResult Fetch(const fw::Text& url, const fw::Text& form, int64_t timeoutSeconds,
                    std::shared_ptr<fw::HttpBodySink> sink = nullptr) {
    const bool secret = SecretFields::UrlHoldsPassword(url) || SecretFields::FormHoldsPassword(form);
    return KitHttpClient::Request(
        url, form, timeoutSeconds,
        {.sink = std::move(sink),
         .redirects = secret ? fw::HttpRedirects::SameOrigin : fw::HttpRedirects::Follow});
}

} // namespace

// Into the reply file the carrier offers the body goes as it arrives (StreamedReply); without
// an offer, or one that cannot be written so, it is collected and handed back as the reply.
fw::Text HttpGet(const Commands::RequestFields& request) {
    const fw::Text url = request.Field(2);
    const int64_t timeoutSeconds = request.WholeNumberField(3);
    ReplyOffer* offer = ReplyOffer::Take();
    std::shared_ptr<StreamedReply> streamed = offer ? StreamedReply::Open(*offer) : nullptr;
    if (!streamed) return Fetch(url, fw::Text(), timeoutSeconds).body;
    const KitHttpResult result = Fetch(url, fw::Text(), timeoutSeconds, streamed);
    // A transfer still on its way when the wait ended may still hold the file: it is left to
    // be dropped with it.
    if (!result.ended) {
        streamed->GiveUp();
        return fw::Text();
    }
    if (streamed->ReadsAsRequest()) throw std::runtime_error(CarrierFile::kReadsAsLocalRequest);
    streamed->Finish(result.status != 0);
    return fw::Text();
}

fw::Text HttpPost(const Commands::RequestFields& request) {
    return Fetch(request.Field(2), request.Field(3), request.WholeNumberField(4)).body;
}

fw::Text PublicIP(const Commands::RequestFields& request) {
    return Commands::DoPublicIP(OptionalTimeout(request));
}

fw::Text InternetTimeGMT(const Commands::RequestFields& request) {
    return InternetTime(request, false);
}

fw::Text InternetTimeLocal(const Commands::RequestFields& request) {
    return InternetTime(request, true);
}

} // namespace Keywords
