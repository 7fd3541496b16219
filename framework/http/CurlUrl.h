#pragma once
// An address taken apart by libcurl's own URL parser, read as libcurl reads the address of a
// transfer (a missing scheme guessed, any scheme accepted), so that what is judged about an
// address is what libcurl acts on.
#include <curl/curl.h>

#include <memory>
#include <string>

namespace fw {

class CurlUrl {
  public:
    CurlUrl();
    // False when libcurl cannot read the address.
    bool Parse(const char* address);
    // The part as libcurl keeps it (not decoded); empty when it has none.
    std::string Part(CURLUPart part, unsigned flags = 0) const;

  private:
    struct Deleter {
        void operator()(CURLU* url) const { curl_url_cleanup(url); }
    };
    std::unique_ptr<CURLU, Deleter> url_;
};

} // namespace fw
