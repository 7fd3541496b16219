// Monotonic time since an arbitrary fixed point (boot).
#include "framework/core/Ticks.h"

#include <time.h>

namespace fw {

int64_t Microseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t Ticks() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 60 + static_cast<int64_t>(ts.tv_nsec) * 60 / 1000000000;
}

} // namespace fw
