#pragma once
// The 64-bit FNV-1a hash, which the builder tools use to tell versions of their options file
// and records apart: a hash begun with Fnv1a::kStart takes bytes in as many pieces as come.
#include <cstdint>
#include <string_view>

namespace toolparts {

class Fnv1a {
  public:
    static constexpr uint64_t kStart = 0xCBF29CE484222325ULL;

    void Add(std::string_view bytes) {
        for (unsigned char c : bytes)
            hash_ = (hash_ ^ c) * 0x100000001B3ULL;
    }
    uint64_t Value() const { return hash_; }

  private:
    uint64_t hash_ = kStart;
};

} // namespace toolparts
