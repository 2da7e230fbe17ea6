#include "fitting/peak_table.h"

#include <algorithm>
#include <cmath>

namespace grainex {
namespace {

float heightScale(const std::vector<double>& heights)
{
    const double largest = *std::max_element(heights.begin(), heights.end());
    if (!(largest > 0.0))
        return 1.0f;
    const float scale = std::pow(10.0f, -std::floor(std::log10(static_cast<float>(largest))));
    // Heights beyond the single-precision range keep their size.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

}  // namespace

PeakTable peakTable(std::span<const double> r, std::span<const double> h, PeakSource source)
{
    PeakTable table;
    for (std::size_t k = 0; k < r.size() && k < h.size(); ++k) {
        if (source == PeakSource::buffer && h[k] == 0.0)
            continue;
        table.r.push_back(r[k]);
        table.n.push_back(h[k]);
    }
    if (table.n.empty())
        return table;
    const double scale = heightScale(table.n);
    for (std::size_t i = 0; i < table.n.size(); ++i)
        if (table.r[i] != 0.0)
            table.n[i] = scale * table.n[i] / table.r[i];
    return table;
}

PeakTable peakTable(const StResPdh& histogram, PeakSource source)
{
    std::vector<double> heights(histogram.nbins(), 0.0);
    for (const auto& partial : histogram.hist)
        for (std::size_t k = 0; k < heights.size() && k < partial.size(); ++k)
            heights[k] += partial[k];
    return peakTable(std::span<const double>(histogram.distances.data(), histogram.nbins()), heights, source);
}

}  // namespace grainex
