#pragma once
// The shortened forms of a text that TView::LengthAdjustedName tries, numbered from 0: the
// first character and "..", then one more character taken in turn from the front and from
// the back (a.., ab.., ab..h, abc..h, ...). Any of them is built from the text's two ends
// alone, so a long text is not walked again for each one.
#include "framework/core/Text.h"

#include <cstddef>
#include <cstdint>

class ShortenedNames {
  public:
    explicit ShortenedNames(const fw::Text& text);

    // The last number tried: there the front and the back hold the whole text twice over.
    int64_t Last() const { return 2 * length_ - 1; }
    fw::Text At(int64_t number);

  private:
    // The last count characters of the text.
    fw::Text Tail(int64_t count);

    const fw::Text& text_;
    int64_t length_;
    // Where the last tailChars_ characters begin.
    size_t tailStart_;
    int64_t tailChars_ = 0;
};
