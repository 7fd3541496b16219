#pragma once
// Message authentication for code outside the framework that must not include GLib: the
// framework core computes it with GLib's checksums, so a program that needs it loads no
// further library at start.
#include <string>

namespace fw {

// HMAC-SHA-256 of the message keyed with the key: the 32 raw bytes of the code.
std::string HmacSha256(const std::string& key, const std::string& message);

} // namespace fw
