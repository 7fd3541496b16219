#pragma once
// The header lines that one hop of a request sends: the caller's headers, less its
// credentials on a hop to another origin and less its body's headers once a redirect has
// turned it into a GET, as libcurl's own follow does.
#include "framework/core/HttpBackend.h"

#include <curl/curl.h>

#include <memory>

namespace fw {

struct CurlHeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHeaderList = std::unique_ptr<curl_slist, CurlHeaderListDeleter>;

struct HopHeaders {
    bool credentials = true; // Authorization and Cookie go along
    bool bodyHeaders = true; // the headers that describe the request's body go along
};

CurlHeaderList BuildRequestHeaders(const HttpRequest& request, HopHeaders hop);

} // namespace fw
