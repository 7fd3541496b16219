#pragma once
// Makes an allocation of this thread fail on purpose: the test binary replaces the global
// operator new, which throws std::bad_alloc at the chosen allocation and otherwise
// allocates as usual.
#include <cstdint>

namespace gridtest {

// The allocation after `allocations` more succeed throws std::bad_alloc; -1 fails none.
void FailAllocationAfter(int64_t allocations);
// True when the chosen allocation came and failed (the countdown is then over).
bool AllocationFailed();

} // namespace gridtest
