#include "common/memory_budget.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

namespace grainex {

std::uint64_t availableMemoryBytes()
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

}  // namespace grainex
