// Dates as seconds since 1904-01-01 00:00:00 on the local clock, with proleptic
// Gregorian calendar arithmetic (no time-zone shift inside the count).
#include "framework/core/Date.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace fw {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 back to 1904-01-01.
constexpr int64_t kEpochDays1904 = -24107;
constexpr int64_t kUnixTo1904 = 2082844800; // seconds from 1904-01-01 to 1970-01-01

// Division rounded toward negative infinity: FloorDiv(-1, 12) is 0 - 1 = -1, where plain division
// gives 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a civil date (months may lie outside 1..12).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Months outside 1..12 carry into the year: month 13 of 2023 becomes January 2024, and month 0
    // becomes December of the year before.
    y += FloorDiv(m - 1, 12);
    m = m - 1 - FloorDiv(m - 1, 12) * 12 + 1;
    // The year is counted from March, so the leap day ends it, and January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Eras of 400 years hold 146097 days; the subtraction makes 1970-01-01 day 0, since its era 4
    // and day of era 135080 sum to 719468.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, using the same March-based eras.
void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

// Whole seconds (rounded down), clamped so that the calendar arithmetic stays defined
// (about ±2.9e11 years); not-a-number counts as 0.
int64_t WholeSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    // Floor, not truncation: -0.5 seconds counts as -1, the last second of 1903.
    return static_cast<int64_t>(std::floor(std::fmax(-9.0e18, std::fmin(seconds, 9.0e18))));
}

long LocalOffsetSeconds(time_t t) {
    tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

} // namespace

// Real-time seconds plus the local offset at this moment, shifted to the 1904 origin, with the
// nanoseconds as the fraction.
Date::Date() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    seconds_ = static_cast<double>(now.tv_sec + LocalOffsetSeconds(now.tv_sec) + kUnixTo1904) +
               static_cast<double>(now.tv_nsec) / 1e9;
}

Date::Date(double totalSeconds) : seconds_(totalSeconds) {}

// Out-of-range fields carry over arithmetically: hour 25 is 01:00 the next day, and day 0 is the
// last day of the month before.
Date::Date(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, month, day) - kEpochDays1904;
    seconds_ =
        static_cast<double>(days * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second);
}

Date::Parts Date::Split() const {
    const int64_t total = WholeSeconds(seconds_);
    // FloorDiv keeps rest within 0..86399 before 1904: a total of -1 gives day -1 and rest 86399,
    // which is 1903-12-31 23:59:59.
    const int64_t days = FloorDiv(total, kSecondsPerDay);
    const int64_t rest = total - days * kSecondsPerDay;
    Parts p{};
    CivilFromDays(days + kEpochDays1904, p.y, p.mo, p.d);
    p.h = rest / 3600;
    p.mi = rest / 60 % 60;
    p.s = rest % 60;
    return p;
}

// Each accessor splits the whole count again.
int Date::Year() const {
    return static_cast<int>(Split().y);
}
int Date::Month() const {
    return static_cast<int>(Split().mo);
}
int Date::Day() const {
    return static_cast<int>(Split().d);
}
int Date::Hour() const {
    return static_cast<int>(Split().h);
}
int Date::Minute() const {
    return static_cast<int>(Split().mi);
}
int Date::Second() const {
    return static_cast<int>(Split().s);
}

// Day 0 gives (0 + 5) % 7 + 1 = 6; the second modulo keeps earlier days in range, so day -1 gives
// 5, a Thursday.
int Date::DayOfWeek() const {
    const int64_t days = FloorDiv(WholeSeconds(seconds_), kSecondsPerDay);
    // 1904-01-01 was a Friday (6 when Sunday is 1).
    return static_cast<int>(((days + 5) % 7 + 7) % 7) + 1;
}

Text Date::SQLDate() const {
    const Parts p = Split();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", static_cast<long long>(p.y),
                  static_cast<long long>(p.mo), static_cast<long long>(p.d));
    return Text(std::string(buf));
}

Text Date::SQLDateTime() const {
    const Parts p = Split();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(p.y),
                  static_cast<long long>(p.mo), static_cast<long long>(p.d), static_cast<long long>(p.h),
                  static_cast<long long>(p.mi), static_cast<long long>(p.s));
    return Text(std::string(buf));
}

// The offset at this moment, daylight saving included: 19800 seconds gives 5.5.
double Date::GMTOffset() {
    return static_cast<double>(LocalOffsetSeconds(std::time(nullptr))) / 3600.0;
}

} // namespace fw
