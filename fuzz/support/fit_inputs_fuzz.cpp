#include "support/fit_inputs_fuzz.h"

#include <cmath>
#include <string_view>

#include "fitting/peak_file.h"
#include "support/fuzz_checks.h"

namespace grainex::fuzz {

int readPeakTextChecked(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PeakFileTable loaded;
    loaded.lastDistance = -1;
    std::string message;
    if (!readPeakText(text, "fuzz.his", loaded, message)) {
        require(!message.empty(), "a refused file without a message");
        require(loaded.lastDistance == -1 && loaded.table.r.empty() && loaded.modelBox.empty(),
                "a refused file changed the table");
        return 0;
    }
    require(message.empty(), "an accepted file with a message");
    const auto& table = loaded.table;
    require(!table.r.empty() && table.r.size() == table.n.size(), "not one height a distance");
    require(table.r.back() == loaded.lastDistance, "the last distance is not the last row's");
    for (std::size_t i = 0; i < table.r.size(); ++i)
        require(std::isfinite(table.r[i]), "a distance that is not a number");
    require(loaded.modelBox.size() > 2, "no reference-model lines");
    return 0;
}

}  // namespace grainex::fuzz
