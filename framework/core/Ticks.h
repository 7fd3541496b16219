#pragma once
// Monotonic counters: 60 ticks a second, and microseconds.
#include <cstdint>

namespace fw {
int64_t Ticks();
int64_t Microseconds();
} // namespace fw
