#include "framework/http/CurlUrl.h"

namespace fw {

CurlUrl::CurlUrl() : url_(curl_url()) {}

bool CurlUrl::Parse(const char* address) {
    return url_ && address &&
           curl_url_set(url_.get(), CURLUPART_URL, address, CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) ==
               CURLUE_OK;
}

bool CurlUrl::Resolve(const char* location) {
    return url_ && location &&
           curl_url_set(url_.get(), CURLUPART_URL, location, CURLU_URLENCODE | CURLU_ALLOW_SPACE) ==
               CURLUE_OK;
}

std::string CurlUrl::Part(CURLUPart part, unsigned flags) const {
    char* value = nullptr;
    if (!url_ || curl_url_get(url_.get(), part, &value, flags) != CURLUE_OK || !value) return std::string();
    std::string text(value);
    curl_free(value);
    return text;
}

HttpUrlLogin CurlUrl::Login() const {
    return HttpUrlLogin{Part(CURLUPART_USER), Part(CURLUPART_PASSWORD)};
}

std::optional<HttpOrigin> CurlUrl::Origin() const {
    HttpOrigin origin{Part(CURLUPART_SCHEME), Part(CURLUPART_HOST), Part(CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if (origin.scheme.empty() || origin.host.empty()) return std::nullopt;
    return origin;
}

std::optional<HttpOrigin> OriginOfAddress(const char* address) {
    CurlUrl url;
    return url.Parse(address) ? url.Origin() : std::nullopt;
}

} // namespace fw
