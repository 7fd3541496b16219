#pragma once
// Linear-time search of a Text (Knuth-Morris-Pratt over characters or bytes).
// Internal to the framework core; Text's search, replace and field functions use it.
#include "framework/core/Text.h"

#include <cstdint>
#include <functional>

namespace fw::search {

struct Match {
    int64_t index;    // 0-based number of the first character (or byte) of the match
    size_t byteStart; // byte range of the match in the searched text
    size_t byteEnd;
};

struct Options {
    bool bytes = false;       // compare bytes instead of characters
    bool foldCase = true;     // compare characters under FoldCase (ignored for bytes)
    bool overlapping = false; // after a match, go on from the match's second character
    int64_t startIndex = 0;   // 0-based character (or byte) where the search starts
};

// Calls onMatch for every match, in order, until it returns false. An empty find matches nothing.
void FindAll(const Text& text, const Text& find, const Options& options,
             const std::function<bool(const Match&)>& onMatch);

// The first match at or after options.startIndex, if any.
bool FindFirst(const Text& text, const Text& find, const Options& options, Match& match);

} // namespace fw::search
