#include "framework/http/CurlRedirectGuard.h"

#include "framework/http/CurlUrl.h"

#include <glib.h>

namespace fw {
namespace {

constexpr int kMaxRedirects = 20;

long StatusOf(CURL* curl) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

bool IsHttps(const std::optional<HttpOrigin>& origin) {
    return origin && g_ascii_strcasecmp(origin->scheme.c_str(), "https") == 0;
}

// The blanks that libcurl trims around a header's value.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A Location line's value as libcurl's follow takes it: up to a NUL or the line's end,
// without the blanks around it; empty for any other line.
std::string LocationOf(std::string_view line) {
    constexpr std::string_view kName = "Location:";
    if (line.size() < kName.size() || g_ascii_strncasecmp(line.data(), kName.data(), kName.size()) != 0)
        return std::string();
    line = line.substr(0, line.find('\0'));
    size_t start = kName.size();
    while (start < line.size() && IsSpace(line[start]))
        ++start;
    size_t end = line.find('\r', start);
    if (end == std::string_view::npos) end = line.find('\n', start);
    if (end == std::string_view::npos) end = line.size();
    while (end > start && IsSpace(line[end - 1]))
        --end;
    return std::string(line.substr(start, end - start));
}

} // namespace

CurlRedirectGuard::CurlRedirectGuard(CURL* curl, const HttpRequest& request)
    : curl_(curl), request_(request), first_(OriginOfAddress(request.url.c_str())) {}

void CurlRedirectGuard::Install() {
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
    // A proxy's answer to CONNECT is no answer of the request's.
    curl_easy_setopt(curl_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    address_ = request_.url;
    StartHop(first_);
}

void CurlRedirectGuard::StartAnswer() {
    location_.clear();
    redirecting_ = inHead_ = false;
}

size_t CurlRedirectGuard::OnHeader(char* line, size_t size, size_t count, void* guard) {
    const size_t bytes = size * count;
    // Returning less than it was given ends the transfer (CURLE_WRITE_ERROR).
    return static_cast<CurlRedirectGuard*>(guard)->TakeHeaderLine(std::string_view(line, bytes)) ? bytes : 0;
}

// libcurl's follow takes the first Location of a redirect's head that is not empty. A head
// ends with an empty line: one of a redirect with a Location ends the answer before its body.
bool CurlRedirectGuard::TakeHeaderLine(std::string_view line) {
    inHead_ = !(line == "\r\n" || line == "\n");
    if (!inHead_) {
        const long status = StatusOf(curl_);
        if (status >= 300 && status <= 399 && !location_.empty()) {
            redirecting_ = true;
            return false;
        }
        location_.clear(); // another head may follow (after a 1xx), with its own Location
        return status < 200 || !finalHead_ || finalHead_();
    }
    if (location_.empty()) location_ = LocationOf(line);
    return true;
}

bool CurlRedirectGuard::Follow() {
    if (++hops_ > kMaxRedirects) {
        refusal_ = "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed";
        return false;
    }
    CurlUrl target;
    if (!target.Parse(address_.c_str()) || !target.Resolve(location_.c_str())) {
        refusal_ = "refused to follow a redirect to an address that cannot be read";
        return false;
    }
    std::string next = target.Part(CURLUPART_URL);
    const std::optional<HttpOrigin> to = OriginOfAddress(next.c_str());
    if (!first_ || !to) {
        if (request_.redirects == HttpRedirects::SameOrigin || encrypted_) {
            refusal_ = "refused to follow a redirect to an address that cannot be read";
            return false;
        }
    } else {
        refusal_ = RedirectRefusal(request_.redirects, *first_, encrypted_, *to);
        if (!refusal_.empty()) return false;
    }
    SetFollowMethod(StatusOf(curl_));
    address_ = std::move(next);
    StartHop(to);
    return true;
}

// The hop's address and header lines: the caller's credentials go only to the request's
// own scheme, host and port, as with libcurl's own follow.
void CurlRedirectGuard::StartHop(const std::optional<HttpOrigin>& to) {
    encrypted_ = encrypted_ || IsHttps(to);
    const bool home = hops_ == 0 || (first_ && to && SameOrigin(*first_, *to));
    headers_ = BuildRequestHeaders(request_, HopHeaders{home, bodyKept_});
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_.get());
    curl_easy_setopt(curl_, CURLOPT_URL, address_.c_str());
}

// As libcurl's own follow: 301, 302 and 303 turn a POST (here: any method with a body) into
// a GET without the body, a HEAD stays a HEAD, and 307 and 308 keep the method and its body.
void CurlRedirectGuard::SetFollowMethod(long status) {
    if (status != 301 && status != 302 && status != 303) return;
    char* method = nullptr;
    curl_easy_getinfo(curl_, CURLINFO_EFFECTIVE_METHOD, &method);
    if (method && (std::string(method) == "HEAD" || std::string(method) == "GET")) return;
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    bodyKept_ = false;
}

} // namespace fw
