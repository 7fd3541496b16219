/*
 * Turns an address text into request bytes and has the loaded HTTP backend parse those same bytes.
 */
#include "framework/core/HttpAddress.h"

#include "framework/core/HttpBackendModule.h"
#include "framework/core/NativePath.h"

namespace fw {

std::string HttpAddressBytes(const Text& url) {
    return NativePathBytes(url);
}

HttpAddressReading ReadHttpAddress(const Text& url) {
    const std::string address = HttpAddressBytes(url);
    // A NUL or a missing backend gives the default reading: schemeEnd 0 and no login.
    if (address.find('\0') != std::string::npos) return HttpAddressReading();
    HttpBackend* backend = LoadedHttpBackend();
    return backend ? backend->ReadAddress(address) : HttpAddressReading();
}

} // namespace fw
