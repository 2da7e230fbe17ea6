#include "common/memory_budget.h"

#include <fstream>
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

}  // namespace grainex
