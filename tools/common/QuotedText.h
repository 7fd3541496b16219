#pragma once
// A text from a file as the tools' messages show it.
#include "framework/core/Text.h"

namespace toolrecords {

// In quotes, cut to its first 60 characters ("..." after them), each control character shown by
// its picture (U+2400 to U+2421): a value cannot break the message into lines of its own.
fw::Text Quoted(const fw::Text& text);

} // namespace toolrecords
