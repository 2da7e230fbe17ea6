// Any bytes through the reader of manual oscillation tables (".osm"): a
// refused file leaves the table as it was and names a row the file has; an
// accepted one gives rows that plot, or stop the plot at a row.
#include <string_view>

#include "model/oscillation_file.h"
#include "support/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace grainex;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const OscTable before = initialOscTable();
    OscTable table = before;
    std::size_t badRow = 0;
    if (!readOscText(text, table, badRow)) {
        fuzz::require(table == before, "a refused file changed the table");
        fuzz::require(badRow <= size, "a refused file names a row it cannot have");
        return 0;
    }
    fuzz::require(!table.empty() && table.size() <= size, "more rows than the file can hold");
    fuzz::QuietHost host;
    if (const auto bars = manualBars(table, "0", host))
        fuzz::require(bars->size() <= static_cast<std::size_t>(kMaxOscBars), "more bars than a profile takes");
    return 0;
}
