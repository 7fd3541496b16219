// Waits that spin on the calling thread: other cooperative threads run meanwhile, but no
// event of the caller's thread is handled until they return.
#include "kit/KitSystemServices.h"
#include "framework/core/Thread.h"
#include "framework/core/Ticks.h"

#include <chrono>
#include <limits>
#include <thread>

namespace ViewConst {

void SleepTicks(int64_t ticks) {
    const int64_t start = fw::Ticks();
    const int64_t limit = ticks > std::numeric_limits<int64_t>::max() - start
                              ? std::numeric_limits<int64_t>::max()
                              : start + ticks;
    while (fw::Ticks() < limit) {
        fw::YieldToNextThread();
        // A short pause between looks keeps the wait from burning a whole processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Sleep(int64_t seconds) {
    constexpr int64_t kTicksPerSecond = 60;
    const int64_t most = std::numeric_limits<int64_t>::max() / kTicksPerSecond;
    if (seconds <= 0) return SleepTicks(0);
    SleepTicks(seconds > most ? std::numeric_limits<int64_t>::max() : seconds * kTicksPerSecond);
}

} // namespace ViewConst
