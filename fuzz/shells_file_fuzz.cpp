// Any bytes through the reader of strain-profile files (".shl"): a refused
// file leaves the ε values as they were; an accepted one gives sections
// whose ε are numbers, which the preset lays out into a table that converts.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_text.h"
#include "model/shells_file.h"
#include "support/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace grainex;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> before = {"1", "-0.5"};
    std::vector<std::string> eps = before;
    std::string error;
    if (!readShellsText(text, eps, error)) {
        fuzz::require(eps == before, "a refused file changed the values");
        fuzz::require(!error.empty(), "a refused file gives no reason");
        return 0;
    }
    fuzz::require(!eps.empty() && eps.size() <= size, "more sections than the file can hold");
    StGrainPrm grain;
    grain.radius = 10;
    grain.lattPrm = 3.615;
    ShellTable table = defaultShellTable(eps.size(), grain);
    for (std::size_t k = 0; k < eps.size(); ++k) {
        const auto value = parseNumber(eps[k]);
        fuzz::require(value && std::isfinite(*value), "an accepted ε is not a number");
        table[k].eps = eps[k];
    }
    fuzz::require(updateSections(table, grain).ok, "an accepted file gives no profile");
    return 0;
}
