/*
 * Shortens a text to a head, ".." and a tail, caching the byte start of a tail at least as long as
 * any asked for.
 */
#include "view/ShortenedNames.h"
#include "framework/core/TextCodec.h"
#include "view/TextChars.h"

#include <algorithm>

ShortenedNames::ShortenedNames(const fw::Text& text)
    : text_(text), length_(text.Length()), tailStart_(text.Bytes().size()) {}

fw::Text ShortenedNames::At(int64_t number) {
    // The head and tail grow in turn: numbers 3, 4 and 5 give head 3 with tail 1, head 3 with tail
    // 2, and head 4 with tail 2.
    const int64_t head = 1 + (number + 1) / 2;
    return text_.Left(head) + fw::Text("..") + Tail(number / 2);
}

fw::Text ShortenedNames::Tail(int64_t count) {
    count = std::min(count, length_);
    if (count > tailChars_) {
        // Found from the front, once for every doubling of the tail.
        tailChars_ = std::min(length_, std::max<int64_t>(count, 2 * tailChars_ + 32));
        tailStart_ = fw::codec::ByteOffsetOfChar(text_.Bytes(), text_.GetEncoding(), length_ - tailChars_);
    }
    const TextChars chars(text_);
    int64_t skipped = 0;
    // A cached tail of 32 characters, asked for a count of 5, skips 27 characters forward.
    const size_t from = chars.Advance(tailStart_, tailChars_ - count, chars.End(), skipped);
    return chars.Slice(from, chars.End());
}
