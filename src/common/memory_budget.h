#pragma once
// How much memory a calculation may take before it starts: large requests are
// refused with a message instead of letting the system kill the program.
#include <cstdint>
#include <optional>

namespace grainex {

// Bytes the system can give without swapping (MemAvailable of /proc/meminfo),
// and no more than an address-space limit of the process leaves; no limit
// where the system does not tell. A ScopedMemoryBudget in force takes the
// system's place.
std::uint64_t availableMemoryBytes();

// True when `bytes` (a double, so that huge estimates do not wrap) fits in
// what is available now.
bool fitsInMemory(double bytes);

// A fixed budget in place of what the system tells while it lives, and the
// one before it again when it goes: a test makes a small file or fit too
// large for memory with it.
class ScopedMemoryBudget {
public:
    explicit ScopedMemoryBudget(std::uint64_t bytes);
    ~ScopedMemoryBudget();
    ScopedMemoryBudget(const ScopedMemoryBudget&) = delete;
    ScopedMemoryBudget& operator=(const ScopedMemoryBudget&) = delete;

private:
    std::optional<std::uint64_t> before_;
};

}  // namespace grainex
