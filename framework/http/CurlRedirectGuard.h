#pragma once
// The hops of one transfer. libcurl follows no redirect itself: the guard reads each
// answer's head as it arrives, and where the status (as libcurl reads it) is a redirect with
// a Location, it ends the answer there, before its body. The Location is read against the
// hop's address with libcurl's own URL parser, as libcurl's follow reads it; a target that
// the request's rule allows becomes the transfer's next address, with the method and the
// header lines that libcurl's own follow would send.
#include "framework/core/HttpRedirectRule.h"
#include "framework/http/CurlRequestHeaders.h"

#include <curl/curl.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

class CurlRedirectGuard {
  public:
    CurlRedirectGuard(CURL* curl, const HttpRequest& request);
    // Sets the transfer up for the request's own address and header lines, and makes it stop
    // at the head of each redirect instead of following it.
    void Install();
    // Forgets the answer before: called before each hop's transfer.
    void StartAnswer();
    // True when the answer's head was a redirect with a target: the transfer ended there.
    bool Redirecting() const { return redirecting_; }
    // True while a head is coming in: some of its lines came, its end not yet.
    bool InHead() const { return inHead_; }
    // Sets the transfer up for the redirect's target; false (with Refusal set) when the rule
    // refuses it, it cannot be read, or too many redirects came before.
    bool Follow();
    // Why a redirect was refused; empty when none was.
    const std::string& Refusal() const { return refusal_; }
    // Called where the head of the answer that ends the hops has come whole (no redirect
    // follows from it, and it is no 1xx), before any of its body: false ends the transfer.
    void OnFinalHead(std::function<bool()> check) { finalHead_ = std::move(check); }

  private:
    static size_t OnHeader(char* line, size_t size, size_t count, void* guard);
    bool TakeHeaderLine(std::string_view line);
    void StartHop(const std::optional<HttpOrigin>& to);
    void SetFollowMethod(long status);

    CURL* curl_;
    const HttpRequest& request_;
    std::optional<HttpOrigin> first_; // where the request itself goes
    bool encrypted_ = false;          // a hop so far went over https
    bool bodyKept_ = true;            // the request still sends its body
    int hops_ = 0;
    std::string location_; // the Location of the head under way
    bool redirecting_ = false;
    bool inHead_ = false;
    std::string refusal_;
    std::function<bool()> finalHead_;
    std::string address_;    // the hop's address (the transfer keeps a pointer to it)
    CurlHeaderList headers_; // the hop's header lines (the transfer keeps a pointer to them)
};

} // namespace fw
