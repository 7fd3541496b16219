// Keywords that reach the web: plain HTTP, the public IP address and the internet time.
#include "runtime/KeywordHandlers.h"

#include "framework/core/Date.h"
#include "kit/KitHttp.h"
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

} // namespace

fw::Text HttpGet(const Commands::RequestFields& request) {
    return GlobalsZu::HttpGet(request.Field(2), request.WholeNumberField(3));
}

fw::Text HttpPost(const Commands::RequestFields& request) {
    return GlobalsZu::HttpPost(request.Field(2), request.Field(3), request.WholeNumberField(4));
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
