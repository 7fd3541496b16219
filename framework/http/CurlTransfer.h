#pragma once
// One HTTP request carried out with libcurl on the calling thread.
#include "framework/core/HttpBackend.h"

namespace fw {

// Follows redirects (http and https only, as the request's rule allows, each before its body
// is read), verifies the TLS peer and host name, honours the request's timeout (the whole
// exchange) and body limit, hands the body to the request's sink when it has one, and stops
// early once cancel is set.
HttpResponse PerformTransfer(const HttpRequest& request, const std::atomic<bool>& cancel);

} // namespace fw
