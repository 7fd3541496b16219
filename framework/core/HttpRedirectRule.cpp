#include "framework/core/HttpRedirectRule.h"

#include "framework/core/TextCodec.h"

namespace fw {
namespace {

// Schemes and host names compare without regard to ASCII case, in any locale.
bool SameName(const std::string& a, const std::string& b) {
    return codec::EqualsIgnoringAsciiCase(a, b);
}

} // namespace

bool SameOrigin(const HttpOrigin& a, const HttpOrigin& b) {
    return SameName(a.scheme, b.scheme) && SameName(a.host, b.host) && a.port == b.port;
}

std::string RedirectRefusal(HttpRedirects rule, const HttpOrigin& first, bool encrypted,
                            const HttpOrigin& target) {
    // A request sent encrypted is never continued in the clear.
    if ((encrypted || SameName(first.scheme, "https")) && !SameName(target.scheme, "https"))
        return "refused to follow a redirect from https to " + target.scheme;
    if (rule == HttpRedirects::SameOrigin && !SameOrigin(first, target))
        return "refused to follow a redirect to another scheme, host or port";
    return std::string();
}

} // namespace fw
