#include "common/memory_budget.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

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

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

std::uint64_t memAvailable()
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
    return kNoLimit;
}

// What an address-space limit (ulimit -v, a batch system's job limit) leaves
// the process: the limit less the address space it holds now.
std::uint64_t addressSpaceLeft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kNoLimit;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages))
        return kNoLimit;
    const std::uint64_t held = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > held ? limit.rlim_cur - held : 0;
}

}  // namespace

std::uint64_t availableMemoryBytes()
{
    {
        const std::lock_guard lock(fixedBudgetMutex);
        if (fixedBudget)
            return *fixedBudget;
    }
    return std::min(memAvailable(), addressSpaceLeft());
}

bool fitsInMemory(double bytes)
{
    return bytes >= 0 && bytes <= static_cast<double>(availableMemoryBytes());
}

std::string groupedCount(std::uint64_t count)
{
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3;) {
        at -= 3;
        digits.insert(at, " ");
    }
    return digits;
}

std::string memoryNeedText(const std::string& what, double bytes)
{
    static constexpr const char* kUnits[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
    std::size_t unit = 0;
    for (; bytes >= 1024 && unit + 1 < std::size(kUnits); ++unit)
        bytes /= 1024;
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(unit == 0 ? 0 : 1);
    text << what << " needs " << bytes << ' ' << kUnits[unit];
    return text.str();
}

ScopedMemoryBudget::ScopedMemoryBudget(std::uint64_t bytes) : before_(exchangeFixedBudget(bytes)) {}

ScopedMemoryBudget::~ScopedMemoryBudget()
{
    exchangeFixedBudget(before_);
}

}  // namespace grainex
