#pragma once
// The peak table of a fit: one peak per distance of the model's pair
// distance (or radial distribution) histogram, with its height scaled to a
// few units and divided by the distance.
#include <span>
#include <vector>

#include "histogram/res_pdh.h"

namespace grainex {

struct PeakTable {
    std::vector<double> r;  // distances, ascending
    std::vector<double> n;  // heights
};

// Where the histogram came from: the main window's result (bins without a
// pair are no peaks) or a histogram file (every row is a peak).
enum class PeakSource { buffer, file };

// The peaks of distances r with heights h: with M the largest height, each
// height becomes s·h/r for s = 10^(−⌊log10 M⌋) in single precision (heights
// below 1 scale up the same way; all heights 0 leave s = 1). A peak at r = 0
// keeps its height: there is no distance to divide by.
PeakTable peakTable(std::span<const double> r, std::span<const double> h, PeakSource source);

// The bins of a histogram result, all its histograms added (the three partial
// ones of a biatomic histogram, the four of a biatomic radial distribution
// histogram), as peaks.
PeakTable peakTable(const StResPdh& histogram, PeakSource source);

}  // namespace grainex
