#pragma once
// The peak table of a histogram file (".his", a pair distance or radial
// distribution histogram saved by the main window) as the fitting window
// loads it: the common header, the bin width, a comment and the column
// titles, then one row per bin — the distance and one count per histogram.
// Every row is a peak, empty bins included.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fitting/peak_table.h"

namespace grainex {

struct PeakFileTable {
    PeakTable table;
    // The "Reference model" box: where the data came from and the file's header.
    std::vector<std::string> modelBox;
    // The distance of the last row. The model keeps its own largest distance:
    // the next histogram calculated for it would otherwise lose bins.
    double lastDistance = 0;
};

std::string peakFileOpenError(const std::string& name);
std::string peakFileReadError(const std::string& name);

// False, with the message to show and loaded left as it was, when the file
// cannot be opened or does not hold a whole histogram table.
bool readPeakFile(const std::filesystem::path& path, PeakFileTable& loaded, std::string& message);
// The same on the file's text; name is what the box and the messages call it.
bool readPeakText(std::string_view text, const std::string& name, PeakFileTable& loaded, std::string& message);

}  // namespace grainex
