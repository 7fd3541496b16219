/*
 * Decodes characters only when asked, with fw::codec::Decode at byte offsets in the text's own
 * encoding; Next, Advance and Find step by each character's encoded length, and Slice copies the
 * bytes between two offsets. Only a reference to the text is held, so the text must outlive this
 * object.
 */
#include "view/TextChars.h"
#include "framework/core/TextCodec.h"

uint32_t TextChars::At(size_t offset) const {
    return fw::codec::Decode(text_.Bytes(), offset, text_.GetEncoding()).codePoint;
}

size_t TextChars::Next(size_t offset) const {
    return offset + fw::codec::Decode(text_.Bytes(), offset, text_.GetEncoding()).length;
}

size_t TextChars::Advance(size_t offset, int64_t count, size_t limit, int64_t& chars) const {
    chars = 0;
    // chars ends below count when limit is reached first.
    while (chars < count && offset < limit) {
        offset = Next(offset);
        chars += 1;
    }
    return offset;
}

size_t TextChars::Find(uint32_t c, size_t offset) const {
    while (offset < End()) {
        const fw::codec::Char found = fw::codec::Decode(text_.Bytes(), offset, text_.GetEncoding());
        if (found.codePoint == c) return offset;
        offset += found.length;
    }
    return End();
}

fw::Text TextChars::Slice(size_t from, size_t to) const {
    return fw::Text(text_.Bytes().substr(from, to - from), text_.GetEncoding());
}
