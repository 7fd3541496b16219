#include "framework/core/HttpRedirectRule.h"

#include <glib.h>

namespace fw {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    return g_ascii_strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

std::string RedirectRefusal(HttpRedirects rule, const HttpOrigin& request, const HttpOrigin& target) {
    // A request sent encrypted is never continued in the clear.
    if (SameName(request.scheme, "https") && !SameName(target.scheme, "https"))
        return "refused to follow a redirect from https to " + target.scheme;
    if (rule == HttpRedirects::SameOrigin &&
        !(SameName(request.scheme, target.scheme) && SameName(request.host, target.host) &&
          request.port == target.port))
        return "refused to follow a redirect to another scheme, host or port";
    return std::string();
}

} // namespace fw
