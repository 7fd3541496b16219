// Random numbers seeded from the system's entropy source.
#include "framework/core/Random.h"

#include <array>

namespace fw {

Random::Random() {
    std::random_device device;
    std::array<uint32_t, 8> seed{};
    for (auto& s : seed)
        s = device();
    std::seed_seq sequence(seed.begin(), seed.end());
    engine_.seed(sequence);
}

int64_t Random::InRange(int64_t low, int64_t high) {
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int64_t>(low, high)(engine_);
}

double Random::Number() {
    // 53 random bits scaled into [0, 1): never 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

} // namespace fw
