/*
 * Computes HMAC-SHA-256 through the framework's loaded GLib functions and returns the raw digest
 * bytes.
 */
#include "framework/core/Hmac.h"

#include "framework/core/GLibLoader.h"

#include <memory>

namespace fw {

std::string HmacSha256(const std::string& key, const std::string& message) {
    const GLibFunctions& glib = GLib();
    // The unique_ptr hands the GHmac to hmac_unref on every return.
    std::unique_ptr<GHmac, decltype(glib.hmac_unref)> hmac(
        glib.hmac_new(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(key.data()), key.size()),
        glib.hmac_unref);
    glib.hmac_update(hmac.get(), reinterpret_cast<const guchar*>(message.data()),
                     static_cast<gssize>(message.size()));
    // 32 bytes holds a SHA-256 digest; length goes in as the buffer size and comes back as the
    // bytes written, which resize keeps.
    std::string code(32, '\0');
    gsize length = code.size();
    glib.hmac_get_digest(hmac.get(), reinterpret_cast<guint8*>(code.data()), &length);
    code.resize(length);
    return code;
}

} // namespace fw
