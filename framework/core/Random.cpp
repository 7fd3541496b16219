// Random numbers seeded from the system's entropy source.
#include "framework/core/Random.h"

#include <array>

namespace fw {

std::mt19937_64& Random::Engine() {
    if (!seeded_) {
        std::random_device device;
        std::array<uint32_t, 8> seed{};
        for (auto& s : seed)
            s = device();
        std::seed_seq sequence(seed.begin(), seed.end());
        engine_.seed(sequence);
        seeded_ = true;
    }
    return engine_;
}

int64_t Random::InRange(int64_t low, int64_t high) {
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int64_t>(low, high)(Engine());
}

double Random::Number() {
    // 53 random bits scaled into [0, 1): never 1.
    return static_cast<double>(Engine()() >> 11) * 0x1.0p-53;
}

} // namespace fw
