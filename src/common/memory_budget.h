#pragma once
// How much memory a calculation may take before it starts: large requests are
// refused with a message instead of letting the system kill the program.
#include <cstdint>

namespace grainex {

// Bytes the system can give without swapping (MemAvailable of /proc/meminfo);
// no limit where the system does not tell.
std::uint64_t availableMemoryBytes();

// True when `bytes` (a double, so that huge estimates do not wrap) fits in
// what is available now.
bool fitsInMemory(double bytes);

}  // namespace grainex
