#pragma once
// The redirect check of one transfer: it reads the header lines as they arrive, resolves a
// redirect's Location against the address it answers as libcurl's follow does, and holds
// the transfer back (before the redirect is followed) when the request's rule refuses it.
#include "framework/core/HttpRedirectRule.h"

#include <curl/curl.h>

#include <optional>
#include <string>

namespace fw {

class CurlRedirectGuard {
  public:
    CurlRedirectGuard(CURL* curl, const HttpRequest& request);
    // Installs the guard on its transfer (header callback, redirect protocols).
    void Install();
    // One header line; false ends the transfer.
    bool Check(const char* line, size_t size);
    // Why a redirect was refused; empty when none was.
    const std::string& Refusal() const { return refusal_; }

  private:
    std::optional<HttpOrigin> TargetOf(const std::string& location) const;

    CURL* curl_;
    HttpRedirects rule_;
    std::optional<HttpOrigin> origin_; // where the request itself goes
    int status_ = 0;                   // of the response whose headers are arriving
    bool locationSeen_ = false;        // only the first Location of a response counts
    std::string refusal_;
};

} // namespace fw
