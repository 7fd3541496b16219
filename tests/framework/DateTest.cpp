/*
 * Checks fw::Date, which counts seconds from midnight of 1 January 1904 on the local clock,
 * through its SQL text, its parts, its normalizing constructor and the current time.
 */
#include "framework/core/Date.h"

#include <gtest/gtest.h>

#include <ctime>

using fw::Date;

TEST(Date, CountsSecondsFrom1904OnTheLocalClock) {
    // Fractions are dropped rather than rounded: 86399.9 still shows 23:59:59. Negative counts
    // reach back before 1904, so -1 is the last second of 1903.
    const struct {
        double seconds;
        const char* sql;
    } cases[] = {
        {0, "1904-01-01 00:00:00"},          {86400, "1904-01-02 00:00:00"},
        {86399.9, "1904-01-01 23:59:59"},    {-1, "1903-12-31 23:59:59"},
        {2082844800, "1970-01-01 00:00:00"}, {3029529600 + 3661, "2000-01-01 01:01:01"},
        {3034627200, "2000-02-29 00:00:00"}, // leap day of a year divisible by 400
    };
    for (const auto& c : cases)
        EXPECT_EQ(Date(c.seconds).SQLDateTime().Bytes(), c.sql) << c.seconds;
    EXPECT_EQ(Date(86400).SQLDate().Bytes(), "1904-01-02");
    EXPECT_EQ(Date(0).DayOfWeek(), 6); // a Friday
}

TEST(Date, PartsRoundTripAndNormalize) {
    const Date d(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(Date(d.TotalSeconds()).SQLDateTime().Bytes(), "2024-02-29 13:05:09");
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 5);
    EXPECT_EQ(d.Second(), 9);
    EXPECT_EQ(d.DayOfWeek(), 5); // a Thursday
    // Out-of-range parts roll over: month 13 of 2023 becomes January 2024, and day 0 of March is
    // the last day of February, the 29th in 2024.
    EXPECT_EQ(Date(2023, 13, 1).SQLDate().Bytes(), "2024-01-01");
    EXPECT_EQ(Date(2024, 3, 0).SQLDate().Bytes(), "2024-02-29");
    EXPECT_EQ(Date(1e300).SQLDate().Bytes().empty(), false); // no crash at the extremes
}

TEST(Date, NowIsTheLocalClock) {
    const time_t t = std::time(nullptr);
    tm local{};
    localtime_r(&t, &local);
    // 2082844800 is the gap from 1904 to 1970, as the table above shows, so Unix time plus the
    // local offset gives the expected local count.
    const double expected = static_cast<double>(t) + local.tm_gmtoff + 2082844800.0;
    EXPECT_NEAR(Date().TotalSeconds(), expected, 5.0);
    EXPECT_DOUBLE_EQ(Date::GMTOffset(), local.tm_gmtoff / 3600.0);
}
