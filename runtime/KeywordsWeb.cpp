// Keywords that reach the web: plain HTTP, the public IP address and the internet time.
#include "runtime/KeywordHandlers.h"

#include "framework/core/Date.h"
#include "kit/KitHttpClient.h"
#include "runtime/SecretFields.h"
#include "runtime/services/NetworkServices.h"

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

// The body of the page (empty when none came). A request that carries a password, in its
// address or in a form field of a password's name, follows redirects only to its own
// scheme, host and port.
fw::Text Fetch(const fw::Text& url, const fw::Text& form, int64_t timeoutSeconds) {
    const bool secret = SecretFields::UrlHoldsPassword(url) || SecretFields::FormHoldsPassword(form);
    return KitHttpClient::Request(
               url, form, timeoutSeconds,
               {.redirects = secret ? fw::HttpRedirects::SameOrigin : fw::HttpRedirects::Follow})
        .body;
}

} // namespace

fw::Text HttpGet(const Commands::RequestFields& request) {
    return Fetch(request.Field(2), fw::Text(), request.WholeNumberField(3));
}

fw::Text HttpPost(const Commands::RequestFields& request) {
    return Fetch(request.Field(2), request.Field(3), request.WholeNumberField(4));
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
