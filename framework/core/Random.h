#pragma once
// Random whole numbers drawn evenly from a range; seeded from the system's entropy source
// when the first number is drawn, so that a generator made and never used costs nothing.
#include <cstdint>
#include <random>

namespace fw {

class Random {
  public:
    Random() = default;
    explicit Random(uint64_t seed) : engine_(seed), seeded_(true) {}
    int64_t InRange(int64_t low, int64_t high); // both ends included; swapped when low > high
    double Number();                            // in [0, 1)

  private:
    std::mt19937_64& Engine();

    std::mt19937_64 engine_;
    bool seeded_ = false;
};

} // namespace fw
