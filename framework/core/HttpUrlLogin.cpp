/*
 * Reads an address's login through the loaded HTTP backend, after turning the text into request
 * bytes.
 */
#include "framework/core/HttpUrlLogin.h"

#include "framework/core/HttpBackendModule.h"

#include <string>

namespace fw {

std::optional<HttpUrlLogin> LoginOfUrl(const Text& url) {
    // A text without an encoding is taken as its raw bytes; any other is converted to UTF-8.
    const std::string address = url.GetEncoding() == Encoding::None ? url.Bytes() : url.ToUTF8();
    // An address holding a NUL, or a missing backend, gives nullopt.
    if (address.find('\0') != std::string::npos) return std::nullopt;
    HttpBackend* backend = LoadedHttpBackend();
    return backend ? backend->LoginOf(address) : std::nullopt;
}

} // namespace fw
