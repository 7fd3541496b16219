#pragma once
// A text from a file as the tools' messages show it.
#include "framework/core/Text.h"

namespace toolrecords {

// In quotes, cut to its first 60 characters ("..." after them), each C0 control character shown
// by its picture (U+2400 to U+2421), the other characters some readers take as line breaks (C1
// controls, U+2028, U+2029) escaped as "\uNNNN": a value cannot break the message into lines of
// its own.
fw::Text Quoted(const fw::Text& text);

} // namespace toolrecords
