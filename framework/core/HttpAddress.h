#pragma once
// An address as a request sends it, and as the HTTP library reads it: one conversion of the
// text to bytes and one reading (the library's own URL parser, as it reads a transfer's
// address), for the request and for whatever judges the address (where a login stands in it).
#include "framework/core/HttpBackend.h"
#include "framework/core/Text.h"

#include <string>

namespace fw {

// The bytes that a request to the address sends: a UTF-8 or raw text as its bytes stand,
// any other encoding converted to UTF-8.
std::string HttpAddressBytes(const Text& url);

// The address read as a request to it would be (see HttpAddressReading); nothing read when it
// holds a NUL (no request sends it) or HTTP support is not available.
HttpAddressReading ReadHttpAddress(const Text& url);

} // namespace fw
