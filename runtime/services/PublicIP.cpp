// The caller's public IP address as the vendor's web service sees it.
#include "runtime/services/NetworkServices.h"

#include "kit/KitHttpClient.h"
#include "runtime/services/ReplyLimits.h"
#include "runtime/services/ServiceHosts.h"

namespace Commands {

fw::Text DoPublicIP(int64_t timeoutSeconds) {
    KitHttpResult result =
        KitHttpClient::Request(ServiceHosts::WebServiceHost() + fw::Text("/publicip.php"), fw::Text(),
                               timeoutSeconds, {.maxBodyBytes = ReplyLimits::kShort});
    // An error page is no address: only a 2xx answer with a body counts.
    if (result.status < 200 || result.status > 299 || result.body.IsEmpty()) return fw::Text("FAILED");
    return std::move(result.body);
}

} // namespace Commands
