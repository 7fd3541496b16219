/*
 * Splits the choice text at each comma, searching onward from the last cut, and hands each item to
 * visit until it declines or no comma remains.
 */
#include "grid/engine/ChoiceItems.h"

#include <string>

namespace grid {

void ForEachChoice(const fw::Text& choices, const std::function<bool(const fw::Text& item)>& visit) {
    const std::string s = choices.ToUTF8();
    for (size_t start = 0;;) {
        const size_t comma = s.find(',', start);
        const size_t end = comma == std::string::npos ? s.size() : comma;
        if (!visit(fw::Text(s.substr(start, end - start))) || comma == std::string::npos) return;
        // Resuming past the comma makes "a," yield a final empty item.
        start = comma + 1;
    }
}

} // namespace grid
