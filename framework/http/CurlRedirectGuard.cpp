#include "framework/http/CurlRedirectGuard.h"

#include <glib.h>

#include <memory>

namespace fw {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, flags) != CURLUE_OK || !value) return std::string();
    std::string text(value);
    curl_free(value);
    return text;
}

std::optional<HttpOrigin> OriginOf(CURLU* url) {
    HttpOrigin origin{Part(url, CURLUPART_SCHEME), Part(url, CURLUPART_HOST),
                      Part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if (origin.scheme.empty() || origin.host.empty()) return std::nullopt;
    return origin;
}

// The request's address read as libcurl reads it (a missing scheme guessed).
std::optional<HttpOrigin> OriginOf(const std::string& address) {
    Url url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
        return std::nullopt;
    return OriginOf(url.get());
}

bool StartsWith(const std::string& line, const char* prefix) {
    return g_ascii_strncasecmp(line.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The status of a status line "HTTP/<version> <code> ...", 0 when it holds none.
int StatusOf(const std::string& line) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || blank + 4 > line.size()) return 0;
    int status = 0;
    for (size_t i = blank + 1; i < blank + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

size_t TakeHeader(char* data, size_t size, size_t count, void* guard) {
    const size_t bytes = size * count;
    return static_cast<CurlRedirectGuard*>(guard)->Check(data, bytes) ? bytes : 0;
}

} // namespace

CurlRedirectGuard::CurlRedirectGuard(CURL* curl, const HttpRequest& request)
    : curl_(curl), rule_(request.redirects), origin_(OriginOf(request.url)) {}

void CurlRedirectGuard::Install() {
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, TakeHeader);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
    // The library's own check as a second line: an https request stays on https.
    if (origin_ && origin_->scheme == "https") curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
}

bool CurlRedirectGuard::Check(const char* data, size_t size) {
    const std::string line(data, size);
    if (StartsWith(line, "HTTP/")) {
        status_ = StatusOf(line);
        locationSeen_ = false;
        return true;
    }
    if (status_ < 300 || status_ > 399 || locationSeen_ || !StartsWith(line, "Location:")) return true;
    const std::string location = Trimmed(line.substr(9));
    if (location.empty()) return true; // an empty Location is not followed
    locationSeen_ = true;
    const std::optional<HttpOrigin> target = TargetOf(location);
    const bool checked = rule_ == HttpRedirects::SameOrigin || (origin_ && origin_->scheme == "https");
    if (!checked) return true;
    if (!origin_ || !target) {
        refusal_ = "refused to follow a redirect to an address that cannot be read";
        return false;
    }
    refusal_ = RedirectRefusal(rule_, *origin_, *target);
    return refusal_.empty();
}

// The Location resolved against the address being answered, with the flags that libcurl's
// own follow uses, so that both read the same target.
std::optional<HttpOrigin> CurlRedirectGuard::TargetOf(const std::string& location) const {
    char* current = nullptr;
    curl_easy_getinfo(curl_, CURLINFO_EFFECTIVE_URL, &current);
    Url url(curl_url());
    if (!url || !current || curl_url_set(url.get(), CURLUPART_URL, current, 0) != CURLUE_OK)
        return std::nullopt;
    if (curl_url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) !=
        CURLUE_OK)
        return std::nullopt;
    return OriginOf(url.get());
}

} // namespace fw
