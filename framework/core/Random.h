#pragma once
// Random whole numbers drawn evenly from a range; seeded from the system's entropy source.
#include <cstdint>
#include <random>

namespace fw {

class Random {
  public:
    Random();
    explicit Random(uint64_t seed) : engine_(seed) {}
    int64_t InRange(int64_t low, int64_t high);  // both ends included; swapped when low > high
    double Number();                            // in [0, 1)

  private:
    std::mt19937_64 engine_;
};

} // namespace fw
