// The binary histogram reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "hist_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace grainex;
    static const StResPdh before = fuzz::currentResult();
    const StResPdh current = fuzz::currentResult();
    fuzz::SilentHost host;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    fuzz::check(readHistBinary(in, "fuzz.bhs", current, host), current, before);
    return 0;
}
