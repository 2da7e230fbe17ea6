#include "failing_allocations.h"

#include <cstdlib>
#include <new>

#include "support/thread_sanitizer.h"

namespace {

thread_local std::size_t counted = 0;
thread_local std::size_t failing = 0;

}  // namespace

namespace grainex::testing {

void failAllocation(std::size_t nth)
{
    counted = 0;
    failing = nth;
}

std::size_t allocationsCounted()
{
    return counted;
}

}  // namespace grainex::testing

// ThreadSanitizer's runtime brings its own operator new; the count stays 0
// there and the test that needs it skips.
#if !GRAINEX_THREAD_SANITIZER
void* operator new(std::size_t size)
{
    if (++counted == failing)
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
#endif
