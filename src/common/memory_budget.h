#pragma once
// How much memory a calculation may take before it starts: large requests are
// refused with a message instead of letting the system kill the program.
// Every refused or failed request is followed by a line of what it was for
// and how much it needed.
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace grainex {

// Bytes the system can give without swapping (MemAvailable of /proc/meminfo),
// and no more than an address-space limit of the process leaves; no limit
// where the system does not tell. A ScopedMemoryBudget in force takes the
// system's place.
std::uint64_t availableMemoryBytes();

// True when `bytes` (a double, so that huge estimates do not wrap) fits in
// what is available now.
bool fitsInMemory(double bytes);

// "1 234 567": a count with its thousands apart.
std::string groupedCount(std::uint64_t count);
// "<what> needs 9.4 MB" (binary units, one decimal).
std::string memoryNeedText(const std::string& what, double bytes);

// A request for memory that could not be met, with the line that says what it
// was for; what() is that of std::bad_alloc.
class MemoryShortage : public std::bad_alloc {
public:
    explicit MemoryShortage(std::string need) : need_(std::move(need)) {}
    const std::string& need() const { return need_; }

private:
    std::string need_;
};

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
