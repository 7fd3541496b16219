#pragma once
// Where a text holds a word too long to wrap at word boundaries in reasonable time.
#include <cstddef>
#include <string_view>
#include <vector>

namespace fw::gtkb {

// A run of characters, as character offsets from the text's start (end excluded).
struct CharRange {
    long start = 0;
    long end = 0;
};

// The paragraphs (split at "\n" and "\r") of a UTF-8 text that hold a run of more than
// longestWord bytes without a blank. The toolkit wraps such a word at word boundaries at a
// cost that grows with the square of its length (seconds for 64 KiB); by character, it
// wraps it in proportion.
std::vector<CharRange> ParagraphsWithLongWords(std::string_view utf8, size_t longestWord);

} // namespace fw::gtkb
