/*
 * Builds the libcurl header list for one hop of a request: each caller header becomes a line
 * unless HopHeaders drops its credential or body group, and an empty Expect always ends the list,
 * which CurlHeaderList frees as a whole.
 */
#include "framework/http/CurlRequestHeaders.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <string>

namespace fw {
namespace {

constexpr std::array<const char*, 2> kCredentialHeaders{"Authorization", "Cookie"};
constexpr std::array<const char*, 5> kBodyHeaders{"Content-Type", "Content-Length", "Content-Encoding",
                                                  "Content-Language", "Content-Location"};

// Names compare without regard to ASCII case, so a caller's "cookie" header is dropped just like
// "Cookie".
template <size_t N> bool Named(const std::string& name, const std::array<const char*, N>& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* one) { return g_ascii_strcasecmp(name.c_str(), one) == 0; });
}

} // namespace

CurlHeaderList BuildRequestHeaders(const HttpRequest& request, HopHeaders hop) {
    CurlHeaderList list;
    auto add = [&list](const std::string& line) {
        // curl_slist_append returns the list's head, or null when it cannot add; releasing before
        // reset keeps the list freed once, and a failed line is simply left out.
        if (curl_slist* grown = curl_slist_append(list.get(), line.c_str())) {
            (void)list.release();
            list.reset(grown);
        }
    };
    for (const auto& [name, value] : request.headers) {
        if (!hop.credentials && Named(name, kCredentialHeaders)) continue;
        if (!hop.bodyHeaders && Named(name, kBodyHeaders)) continue;
        add(value.empty() ? name + ";" : name + ": " + value); // "Name;" sends an empty value
    }
    add("Expect:"); // no "100-continue" round trip before a body
    return list;
}

} // namespace fw
