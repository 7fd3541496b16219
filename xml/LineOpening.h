#pragma once
// The one test of where a line may open with a given pair of bytes: the pair's first byte, then
// its second in either letter case. The line-end pass and the REPEAT line search both ask it,
// one place or sixteen at a time.
#include "xml/XmlBytes.h"

#include <cstddef>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace xmlbytes {

class LineOpening {
  public:
    LineOpening(char first, char second)
        : first_(first), second_(LowerAscii(second)), fold_(second_ >= 'a' && second_ <= 'z' ? 0x20 : 0) {}

    // Whether the pair stands at the place (the bytes end at n).
    bool At(const char* data, size_t n, size_t at) const {
        return at < n && data[at] == first_ && at + 1 < n &&
               static_cast<char>(data[at + 1] | fold_) == second_;
    }

#ifdef __SSE2__
    // For the sixteen places from p (p[16] readable): the lanes where lineEnds is set and the pair
    // stands.
    __m128i Hits(const char* p, __m128i lineEnds) const {
        const __m128i here = Load(p), next = Load(p + 1);
        return _mm_and_si128(
            _mm_and_si128(lineEnds, _mm_cmpeq_epi8(here, _mm_set1_epi8(first_))),
            _mm_cmpeq_epi8(_mm_or_si128(next, _mm_set1_epi8(fold_)), _mm_set1_epi8(second_)));
    }
    static __m128i Load(const char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
#endif

  private:
    char first_, second_, fold_;
};

} // namespace xmlbytes
