#pragma once
// The libcurl HTTP backend: each request runs on its own worker thread and its outcome is
// handed to the main loop.
#include "framework/core/HttpBackend.h"

namespace fw {

class CurlBackend final : public HttpBackend {
  public:
    CurlBackend();
    void Perform(HttpRequest request, HttpCancelFlag cancel, std::function<void(HttpResponse)> done) override;
    HttpAddressReading ReadAddress(const std::string& url) const override;
};

} // namespace fw
