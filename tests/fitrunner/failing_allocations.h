#pragma once
// The test program's own operator new: it counts the allocations a thread
// makes and throws std::bad_alloc for the one a test names, as an allocation
// that finds no memory does. Not under ThreadSanitizer, whose runtime has its
// own operator new.
#include <cstddef>

namespace grainex::testing {

// From now on in this thread the nth allocation (from 1) fails; 0: none.
// Starts the count anew.
void failAllocation(std::size_t nth);
// The allocations of this thread since the last failAllocation.
std::size_t allocationsCounted();

}  // namespace grainex::testing
