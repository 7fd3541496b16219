#pragma once
// The items of a cell's comma-separated choice list, taken from the front one at a time,
// so that a walk that stops early (at the cell's edge) costs the items it visited, not
// the whole list.
#include "framework/core/Text.h"

#include <functional>

namespace grid {

// Calls visit with each item in turn, as the text's field functions count them (an empty
// list has one empty item; "a," has "a" and "") until visit returns false.
void ForEachChoice(const fw::Text& choices, const std::function<bool(const fw::Text& item)>& visit);

} // namespace grid
