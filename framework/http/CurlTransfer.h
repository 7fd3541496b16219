#pragma once
// One HTTP request carried out with libcurl on the calling thread.
#include "framework/core/HttpBackend.h"

namespace fw {

// Follows redirects (http and https only), verifies the TLS peer and host name, honours
// the request's timeout and stops early once cancel is set.
HttpResponse PerformTransfer(const HttpRequest& request, const std::atomic<bool>& cancel);

} // namespace fw
