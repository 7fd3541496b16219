// The internet time from the vendor's time service, and the shift between GMT and the
// local clock.
#include "runtime/services/NetworkServices.h"

#include "framework/core/Date.h"
#include "framework/core/Random.h"
#include "kit/KitGlobals.h"
#include "kit/KitHttp.h"
#include "runtime/services/ReplyLimits.h"
#include "runtime/services/ServiceHosts.h"
#include "runtime/services/TimeCheckCode.h"

#include <cmath>
#include <memory>

namespace TicketModule {
namespace {

// Seconds from 1904-01-01 to 1970-01-01.
constexpr double kUnixEpochIn1904 = 2082844800.0;
// The times a four-digit year can show: 0001-01-01 00:00:00 to 9999-12-31 23:59:59,
// as seconds since 1904-01-01.
constexpr double kEarliest = -60052752000.0;
constexpr double kLatest = 255485145599.0;
constexpr int64_t kCheckLength = 3;

int64_t DrawKey() {
    if (!ViewConst::gRandom) ViewConst::gRandom = std::make_shared<fw::Random>();
    return ViewConst::gRandom->InRange(100, 999);
}

// The local offset from GMT in force now, in seconds (a real number: some zones are off
// by a half or a quarter hour).
double OffsetSeconds() {
    return fw::Date::GMTOffset() * 3600.0;
}

} // namespace

int64_t GetInternetTime(int64_t timeoutSeconds) {
    const fw::Text key = fw::Str(DrawKey());
    const fw::Text reply =
        GlobalsZu::HttpGet(ServiceHosts::WebServiceHost() + fw::Text("/gettime.php?key=") + key,
                           timeoutSeconds, ReplyLimits::kShort);
    if (reply.IsEmpty()) return 0;
    const fw::Text secondsText = reply.Mid(kCheckLength + 1);
    const fw::Text expected = TimeCheckCode(ServiceHosts::TimeServiceSecret(), key, secondsText);
    if (!reply.Left(kCheckLength).EqualsIgnoreCase(expected)) return 0;
    // A reply too large for a date (or no number at all beyond the 1970 epoch) is no time.
    const double seconds = std::trunc(fw::Val(secondsText) + kUnixEpochIn1904);
    if (!std::isfinite(seconds) || seconds < kEarliest || seconds > kLatest) return 0;
    return static_cast<int64_t>(seconds);
}

int64_t GMTtoLocalRawSeconds(int64_t seconds) {
    return static_cast<int64_t>(std::trunc(static_cast<double>(seconds) + OffsetSeconds()));
}

int64_t LocalToGMTRawSeconds(int64_t seconds) {
    return static_cast<int64_t>(std::trunc(static_cast<double>(seconds) - OffsetSeconds()));
}

} // namespace TicketModule
