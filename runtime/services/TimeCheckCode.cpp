#include "runtime/services/TimeCheckCode.h"

#include <glib.h>

#include <string>

namespace TicketModule {
namespace {

constexpr int64_t kCheckLength = 3;

} // namespace

fw::Text TimeCheckCode(const fw::Text& secret, const fw::Text& key, const fw::Text& secondsText) {
    const std::string keyBytes = secret.ToUTF8();
    const std::string message = (key + fw::Text(":") + secondsText.Right(kCheckLength)).ToUTF8();
    gchar* digest = g_compute_hmac_for_data(G_CHECKSUM_SHA256,
                                            reinterpret_cast<const guchar*>(keyBytes.data()), keyBytes.size(),
                                            reinterpret_cast<const guchar*>(message.data()), message.size());
    const fw::Text code = fw::Text(std::string(digest ? digest : "")).Left(kCheckLength).Upper();
    g_free(digest);
    return code;
}

} // namespace TicketModule
