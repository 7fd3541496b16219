/*
 * Raises OutOfBoundsException naming index and range: index 5, size 3 reads "outside 0..2".
 */
#include "grid/GridArray.h"

namespace grid {

void ThrowOutOfBounds(int64_t index, int64_t size) {
    throw OutOfBoundsException("OutOfBoundsException: index " + std::to_string(index) + " outside 0.." +
                               std::to_string(size - 1));
}

} // namespace grid
