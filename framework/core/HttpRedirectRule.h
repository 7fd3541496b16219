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

// True when both lead to one scheme, host and port; schemes and host names are compared
// without regard to letter case.
bool SameOrigin(const HttpOrigin& a, const HttpOrigin& b);

// Why a request may not follow a redirect to `target` under the rule; empty when it may.
// `first` is the request's own address; `encrypted` tells whether any hop of the request so
// far went over https, after which no hop goes over anything else.
std::string RedirectRefusal(HttpRedirects rule, const HttpOrigin& first, bool encrypted,
                            const HttpOrigin& target);

} // namespace fw
