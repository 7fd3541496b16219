#pragma once
// The errors the grid raises for bad indexes. An index outside an array ends the
// operation; whatever it wrote before stays written.
#include <stdexcept>
#include <string>

namespace grid {

struct OutOfBoundsException : std::out_of_range {
    explicit OutOfBoundsException(const std::string& what) : std::out_of_range(what) {}
};

} // namespace grid
