#pragma once
// Calendar dates on the local clock, counted in seconds since 1904-01-01 00:00:00.
#include "framework/core/Text.h"
#include <cstdint>

namespace fw {

class Date {
  public:
    Date();                                   // now, local clock
    explicit Date(double totalSeconds);       // seconds since 1904-01-01 00:00:00 local
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    double TotalSeconds() const { return seconds_; }
    void SetTotalSeconds(double s) { seconds_ = s; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;  // 1 = Sunday
    Text SQLDate() const;      // "YYYY-MM-DD"
    Text SQLDateTime() const;  // "YYYY-MM-DD HH:MM:SS"
    // The local clock's current offset from GMT in hours (e.g. 1.0, -5.5).
    static double GMTOffset();

  private:
    struct Parts { int64_t y, mo, d, h, mi, s; };
    Parts Split() const;
    double seconds_ = 0;
};

} // namespace fw
