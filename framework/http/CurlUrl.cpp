#include "framework/http/CurlUrl.h"

namespace fw {

CurlUrl::CurlUrl() : url_(curl_url()) {}

bool CurlUrl::Parse(const char* address) {
    return url_ && address &&
           curl_url_set(url_.get(), CURLUPART_URL, address, CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) ==
               CURLUE_OK;
}

std::string CurlUrl::Part(CURLUPart part, unsigned flags) const {
    char* value = nullptr;
    if (!url_ || curl_url_get(url_.get(), part, &value, flags) != CURLUE_OK || !value) return std::string();
    std::string text(value);
    curl_free(value);
    return text;
}

} // namespace fw
