#pragma once
// The login that an address carries, read by the HTTP library's own URL parser.
#include "framework/core/HttpBackend.h"
#include "framework/core/Text.h"

#include <optional>

namespace fw {

// The user name and password that a request to the address would send, as they stand in it
// (read with every form of address the library accepts); nullopt when the library cannot
// read the address or HTTP support is not available.
std::optional<HttpUrlLogin> LoginOfUrl(const Text& url);

} // namespace fw
