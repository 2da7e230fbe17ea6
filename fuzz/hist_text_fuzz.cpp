// The histogram text reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hist_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace grainex;
    static const StResPdh before = fuzz::currentResult();
    static const std::vector<std::string> elements = {"Cu", "Zn", "S"};
    const StResPdh current = fuzz::currentResult();
    fuzz::SilentHost host;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::check(readHistText(text, "fuzz.his", current, elements, host), current, before);
    return 0;
}
