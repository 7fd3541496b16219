#pragma once
// An address taken apart by libcurl's own URL parser, read as libcurl reads the address of a
// transfer (a missing scheme guessed, any scheme accepted), so that what is judged about an
// address is what libcurl acts on.
#include "framework/core/HttpBackend.h"
#include "framework/core/HttpRedirectRule.h"

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

namespace fw {

class CurlUrl {
  public:
    CurlUrl();
    // False when libcurl cannot read the address. Without guessing, an address that does
    // not start with a scheme cannot be read.
    bool Parse(const char* address, bool guessScheme = true);
    // Replaces the address with a redirect's Location read against it, as libcurl's own
    // follow reads one (a relative reference resolved, blanks and other bytes that may not
    // stand in an address percent-encoded); false when libcurl cannot read it.
    bool Resolve(const char* location);
    // The part as libcurl keeps it (not decoded); empty when it has none.
    std::string Part(CURLUPart part, unsigned flags = 0) const;
    // The user name and password that a request to the address sends, as they stand in it.
    HttpUrlLogin Login() const;
    // The scheme, host and port (filled in from the scheme); nullopt without a scheme or host.
    std::optional<HttpOrigin> Origin() const;

  private:
    struct Deleter {
        void operator()(CURLU* url) const { curl_url_cleanup(url); }
    };
    std::unique_ptr<CURLU, Deleter> url_;
};

// The scheme, host and port of an address read as libcurl reads a transfer's address;
// nullopt when it cannot be read.
std::optional<HttpOrigin> OriginOfAddress(const char* address);

// The scheme and login of an address read as libcurl reads a transfer's address.
HttpAddressReading ReadCurlAddress(const char* address);

} // namespace fw
