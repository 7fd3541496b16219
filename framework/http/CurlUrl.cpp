#include "framework/http/CurlUrl.h"

#include <glib.h>

#include <string>

namespace fw {
namespace {

// The length of "scheme:" when the address starts with the scheme of its reading; else 0
// (the scheme was guessed).
size_t SchemeEndIn(const std::string& address, const CurlUrl& reading) {
    const std::string scheme = reading.Part(CURLUPART_SCHEME);
    if (scheme.empty() || address.size() <= scheme.size() || address[scheme.size()] != ':' ||
        g_ascii_strncasecmp(address.c_str(), scheme.c_str(), scheme.size()) != 0)
        return 0;
    return scheme.size() + 1;
}

// libcurl reads a transfer's address with a missing scheme guessed: it takes the start as a
// scheme only where a scheme's letters and a colon stand before a "/" (else "http:8080"
// names the host "http"). That start is asked about alone, followed by a plain host and read
// without guessing, so that a guessed scheme is never taken for one that stands there.
size_t SchemeEndOf(const std::string& address) {
    const size_t colon = address.find(':');
    if (colon == std::string::npos) return 0;
    const std::string probe = address.substr(0, colon + 2) + "/h/";
    CurlUrl start;
    return start.Parse(probe.c_str(), false) ? SchemeEndIn(probe, start) : 0;
}

} // namespace

CurlUrl::CurlUrl() : url_(curl_url()) {}

bool CurlUrl::Parse(const char* address, bool guessScheme) {
    const unsigned flags = CURLU_NON_SUPPORT_SCHEME | (guessScheme ? CURLU_GUESS_SCHEME : 0);
    return url_ && address && curl_url_set(url_.get(), CURLUPART_URL, address, flags) == CURLUE_OK;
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

HttpAddressReading ReadCurlAddress(const char* address) {
    HttpAddressReading reading;
    if (!address) return reading;
    reading.schemeEnd = SchemeEndOf(address);
    CurlUrl url;
    if (url.Parse(address)) reading.login = url.Login();
    return reading;
}

} // namespace fw
