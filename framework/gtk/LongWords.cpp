/*
 * Scans UTF-8 text once, cutting paragraphs at each \n or \r and counting bytes since the last
 * space or tab, and returns, as character offsets, each paragraph where such a run passed
 * longestWord.
 */
#include "framework/gtk/LongWords.h"

#include "framework/core/Utf8.h"

namespace fw::gtkb {

std::vector<CharRange> ParagraphsWithLongWords(std::string_view utf8, size_t longestWord) {
    std::vector<CharRange> found;
    long characters = 0, paragraphStart = 0;
    size_t run = 0;
    bool longWord = false;
    for (size_t i = 0; i <= utf8.size(); ++i) {
        // A virtual newline past the end closes the last paragraph.
        const char c = i < utf8.size() ? utf8[i] : '\n';
        if (c == '\n' || c == '\r') {
            if (longWord) found.push_back({paragraphStart, characters});
            paragraphStart = characters + 1;
            run = 0;
            longWord = false;
        } else if (c == ' ' || c == '\t') {
            run = 0;
        } else if (++run > longestWord) {
            longWord = true;
        }
        if (!fw::utf8::IsContinuation(c)) ++characters;
    }
    return found;
}

} // namespace fw::gtkb
