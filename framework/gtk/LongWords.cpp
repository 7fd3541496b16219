#include "framework/gtk/LongWords.h"

namespace fw::gtkb {

std::vector<CharRange> ParagraphsWithLongWords(std::string_view utf8, size_t longestWord) {
    std::vector<CharRange> found;
    long characters = 0, paragraphStart = 0;
    size_t run = 0;
    bool longWord = false;
    for (size_t i = 0; i <= utf8.size(); ++i) {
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
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    return found;
}

} // namespace fw::gtkb
