#include "histogram/bin_edges.h"

#include <cmath>
#include <limits>

#include "histogram/binning.h"

namespace grainex {
namespace {

constexpr std::uint32_t kMaxBins = (std::uint32_t(1) << 19) - 1;
constexpr double kMinInvWidth = 0x1p-40, kMaxInvWidth = 0x1p40;
// The estimate's margin above the double x, relative.
constexpr double kUpperMargin = 0x1p-22;

// The smallest double d² whose one-bin index is at least k (k ≥ 1): from
// (k·w)², which lies within a few ulps of it, step by one double down while
// the index still reaches k, then up until it does. The index grows with d²
// (every step of the rule is monotonic), so the walk ends at the edge.
double smallestSquareReaching(std::uint32_t k, double invWidth)
{
    const auto reaches = [&](double d2) { return oneBinIndex(std::sqrt(d2), invWidth) >= k; };
    const double width = static_cast<double>(k) / invWidth;
    double d2 = width * width;
    while (reaches(d2))
        d2 = std::nextafter(d2, 0.0);
    while (!reaches(d2))
        d2 = std::nextafter(d2, std::numeric_limits<double>::infinity());
    return d2;
}

}  // namespace

std::optional<SquaredBinEdges> SquaredBinEdges::of(double invWidth, std::uint32_t binCount)
{
    if (binCount > kMaxBins || !(invWidth >= kMinInvWidth && invWidth <= kMaxInvWidth))
        return std::nullopt;
    return SquaredBinEdges(invWidth, binCount);
}

SquaredBinEdges::SquaredBinEdges(double invWidth, std::uint32_t binCount)
    : binCount_(binCount), upperScale_(static_cast<float>(invWidth * (1 + kUpperMargin))),
      edges_(std::size_t(binCount) + 1, 0.0)
{
    for (std::uint32_t k = 1; k <= binCount; ++k)
        edges_[k] = smallestSquareReaching(k, invWidth);
}

}  // namespace grainex
