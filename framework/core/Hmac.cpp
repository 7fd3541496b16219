#include "framework/core/Hmac.h"

#include <glib.h>

#include <memory>

namespace fw {

std::string HmacSha256(const std::string& key, const std::string& message) {
    std::unique_ptr<GHmac, decltype(&g_hmac_unref)> hmac(
        g_hmac_new(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(key.data()), key.size()), &g_hmac_unref);
    g_hmac_update(hmac.get(), reinterpret_cast<const guchar*>(message.data()), static_cast<gssize>(message.size()));
    std::string code(32, '\0');
    gsize length = code.size();
    g_hmac_get_digest(hmac.get(), reinterpret_cast<guint8*>(code.data()), &length);
    code.resize(length);
    return code;
}

} // namespace fw
