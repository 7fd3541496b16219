#include "runtime/services/TimeCheckCode.h"

#include "framework/core/Hmac.h"
#include "kit/KitHex.h"

namespace TicketModule {
namespace {

constexpr int64_t kCheckLength = 3;

} // namespace

fw::Text TimeCheckCode(const fw::Text& secret, const fw::Text& key, const fw::Text& secondsText) {
    const std::string message = (key + fw::Text(":") + secondsText.Right(kCheckLength)).ToUTF8();
    const std::string code = fw::HmacSha256(secret.ToUTF8(), message);
    // Two upper-case hexadecimal digits a byte: the first two bytes give the three characters.
    return ViewConst::StringToHexString(fw::Text::FromBytes(code.substr(0, 2))).Left(kCheckLength);
}

} // namespace TicketModule
