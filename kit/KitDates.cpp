#include "kit/KitDates.h"

#include "framework/core/Date.h"

#include <cmath>

namespace ViewConst {
namespace {

// About the years 2 to 9983: dates whose year fits the four digits of the eight-digit form.
constexpr double kEarliest = -60.0e9;
constexpr double kLatest = 255.0e9;

} // namespace

fw::Text TimeStampStr() {
    return fw::Str(std::llround(fw::Date().TotalSeconds()));
}

fw::Text DateStrFromTotalSeconds(const fw::Text& seconds) {
    const double total = fw::Val(seconds);
    if (!std::isfinite(total) || total < kEarliest || total > kLatest) return fw::Text();
    return fw::Date(total).SQLDate().ReplaceAllB(fw::Text("-"), fw::Text());
}

} // namespace ViewConst
