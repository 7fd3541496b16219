#pragma once
// The error the grid raises for bad indexes: the framework's out-of-bounds error. An index
// outside an array ends the operation; whatever it wrote before stays written.
#include "framework/core/controls/PopupMenu.h"

namespace grid {

using OutOfBoundsException = fw::OutOfBoundsException;

} // namespace grid
