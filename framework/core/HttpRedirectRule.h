#pragma once
// The rule that decides whether a request may follow a redirect, on addresses already
// taken apart (the HTTP backend reads them as its library follows them).
#include "framework/core/HttpBackend.h"

#include <string>

namespace fw {

// Where an address leads: its scheme, host and port, the port filled in from the scheme
// when the address gives none.
struct HttpOrigin {
    std::string scheme;
    std::string host;
    std::string port;
};

// Why the request made to `request` may not follow a redirect to `target` under the rule;
// empty when it may. Schemes and host names are compared without regard to letter case.
std::string RedirectRefusal(HttpRedirects rule, const HttpOrigin& request, const HttpOrigin& target);

} // namespace fw
