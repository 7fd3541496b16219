#include "framework/http/CurlRedirectGuard.h"

#include "framework/http/CurlUrl.h"

namespace fw {
namespace {

// As many redirects as libcurl's own follow allowed before.
constexpr int kMaxRedirects = 20;

// The address read as libcurl reads a transfer's address.
std::optional<HttpOrigin> OriginOf(const char* address) {
    CurlUrl url;
    if (!url.Parse(address)) return std::nullopt;
    HttpOrigin origin{url.Part(CURLUPART_SCHEME), url.Part(CURLUPART_HOST),
                      url.Part(CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if (origin.scheme.empty() || origin.host.empty()) return std::nullopt;
    return origin;
}

long StatusOf(CURL* curl) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

const char* TargetOf(CURL* curl) {
    char* target = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target);
    return target;
}

// As libcurl's own follow: 301, 302 and 303 turn a POST (here: any method with a body) into
// a GET, a HEAD stays a HEAD, and 307 and 308 keep the method and its body.
void SetFollowMethod(CURL* curl, long status) {
    if (status != 301 && status != 302 && status != 303) return;
    char* method = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_METHOD, &method);
    if (method && std::string(method) == "HEAD") return;
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
}

} // namespace

CurlRedirectGuard::CurlRedirectGuard(CURL* curl, const HttpRequest& request)
    : curl_(curl), rule_(request.redirects), origin_(OriginOf(request.url.c_str())) {}

void CurlRedirectGuard::Install() {
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
}

bool CurlRedirectGuard::Redirecting() const {
    const long status = StatusOf(curl_);
    return status >= 300 && status <= 399 && TargetOf(curl_) != nullptr;
}

bool CurlRedirectGuard::Follow() {
    const long status = StatusOf(curl_);
    const char* target = TargetOf(curl_);
    if (!target) return false;
    if (++hops_ > kMaxRedirects) {
        refusal_ = "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed";
        return false;
    }
    const bool checked = rule_ == HttpRedirects::SameOrigin || (origin_ && origin_->scheme == "https");
    if (checked) {
        const std::optional<HttpOrigin> to = OriginOf(target);
        if (!origin_ || !to) {
            refusal_ = "refused to follow a redirect to an address that cannot be read";
            return false;
        }
        refusal_ = RedirectRefusal(rule_, *origin_, *to);
        if (!refusal_.empty()) return false;
    }
    next_ = target; // copied before the next transfer replaces libcurl's text
    SetFollowMethod(curl_, status);
    curl_easy_setopt(curl_, CURLOPT_URL, next_.c_str());
    return true;
}

} // namespace fw
