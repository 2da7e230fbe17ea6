#include "common/memory_budget.h"

#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

namespace grainex {
namespace {

std::mutex fixedBudgetMutex;
std::optional<std::uint64_t> fixedBudget;

std::optional<std::uint64_t> exchangeFixedBudget(std::optional<std::uint64_t> bytes)
{
    const std::lock_guard lock(fixedBudgetMutex);
    std::swap(fixedBudget, bytes);
    return bytes;
}

std::uint64_t systemAvailableBytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t kibibytes = 0;
        if (fields >> key >> kibibytes && key == "MemAvailable:")
            return kibibytes * 1024;
    }
    return std::numeric_limits<std::uint64_t>::max();
}

}  // namespace

std::uint64_t availableMemoryBytes()
{
    {
        const std::lock_guard lock(fixedBudgetMutex);
        if (fixedBudget)
            return *fixedBudget;
    }
    return systemAvailableBytes();
}

bool fitsInMemory(double bytes)
{
    return bytes >= 0 && bytes <= static_cast<double>(availableMemoryBytes());
}

ScopedMemoryBudget::ScopedMemoryBudget(std::uint64_t bytes) : before_(exchangeFixedBudget(bytes)) {}

ScopedMemoryBudget::~ScopedMemoryBudget()
{
    exchangeFixedBudget(before_);
}

}  // namespace grainex
