/*
 * Throws OutOfBoundsException for GridLine's index checks, ignoring index and size.
 */
#include "grid/engine/GridArray.h"

namespace grid {

void ThrowOutOfBounds(int64_t, int64_t) {
    throw OutOfBoundsException();
}

} // namespace grid
