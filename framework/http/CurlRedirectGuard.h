#pragma once
// The redirects of one transfer. libcurl follows none itself: after each answer the guard
// reads the status and the target that libcurl resolved from its Location
// (CURLINFO_RESPONSE_CODE, CURLINFO_REDIRECT_URL), so that what is judged is exactly what
// libcurl would act on; a target that the request's rule allows becomes the transfer's next
// address, with the method that libcurl's own follow would use.
#include "framework/core/HttpRedirectRule.h"

#include <curl/curl.h>

#include <optional>
#include <string>

namespace fw {

class CurlRedirectGuard {
  public:
    CurlRedirectGuard(CURL* curl, const HttpRequest& request);
    // Makes the transfer stop at each redirect instead of following it.
    void Install();
    // True when the answer that has come (its headers at least) is a redirect with a target.
    bool Redirecting() const;
    // Sets the transfer up for the redirect's target; false (with Refusal set) when the rule
    // refuses it or too many redirects came before.
    bool Follow();
    // Why a redirect was refused; empty when none was.
    const std::string& Refusal() const { return refusal_; }

  private:
    CURL* curl_;
    HttpRedirects rule_;
    std::optional<HttpOrigin> origin_; // where the request itself goes
    int hops_ = 0;
    std::string refusal_;
    std::string next_; // the address being followed (the transfer keeps a pointer to it)
};

} // namespace fw
