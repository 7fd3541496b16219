#pragma once
// A value of a builder tool's options file that the tool keeps once for all records (a
// text), with how the tool gives and takes it.
#include "framework/core/Text.h"

#include <functional>

namespace toolrecords {

struct TopValue {
    const char* element;
    std::function<fw::Text()> get;
    std::function<void(const fw::Text&)> set;
};

} // namespace toolrecords
