#pragma once
// A text's characters reached by byte offset. Layout code steps through a long text once
// with it, instead of counting characters from the text's start for every position.
#include "framework/core/Text.h"

#include <cstddef>
#include <cstdint>

class TextChars {
  public:
    explicit TextChars(const fw::Text& text) : text_(text) {}

    // The offset just past the last character.
    size_t End() const { return text_.Bytes().size(); }
    // The character that starts at the offset (offset < End()).
    uint32_t At(size_t offset) const;
    // The offset of the character after the one at offset.
    size_t Next(size_t offset) const;

    // Where counting count characters on from offset ends, stopping at limit; chars
    // receives how many were counted.
    size_t Advance(size_t offset, int64_t count, size_t limit, int64_t& chars) const;
    // The offset of the first character c at or after offset; End() when there is none.
    size_t Find(uint32_t c, size_t offset) const;
    // The characters from one offset to another, in the text's own encoding.
    fw::Text Slice(size_t from, size_t to) const;

  private:
    const fw::Text& text_;
};
