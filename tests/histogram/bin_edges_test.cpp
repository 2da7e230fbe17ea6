#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "histogram/bin_edges.h"
#include "histogram/binning.h"

using namespace grainex;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Bin widths in Å: the default, ones binary does not hold, and the narrowest
// of the width menu, each with a bin count.
const struct {
    double width;
    std::uint32_t bins;
} kGrids[] = {{0.0625, 3000}, {0.1, 2500}, {1.0 / 3.0, 900}, {0.0173, 9000}, {0x1p-14, 40000}, {5.3, 60}};

// The one-bin index of the double-precision rule, binCount for one beyond.
std::uint32_t doubleRuleBin(double d2, double invWidth, std::uint32_t binCount)
{
    const std::uint32_t k = oneBinIndex(std::sqrt(d2), invWidth);
    return k < binCount ? k : binCount;
}

}  // namespace

TEST(SquaredBinEdges, EachEdgeIsTheFirstSquareOfItsBin)
{
    for (const auto& [width, bins] : kGrids) {
        const double invWidth = 1.0 / width;
        const auto edges = SquaredBinEdges::of(invWidth, bins);
        ASSERT_TRUE(edges) << width;
        EXPECT_EQ(edges->edges()[0], 0.0);
        for (std::uint32_t k = 1; k <= bins; ++k) {
            const double edge = edges->edges()[k];
            ASSERT_EQ(doubleRuleBin(edge, invWidth, bins), k) << width << " " << k;
            ASSERT_EQ(doubleRuleBin(std::nextafter(edge, 0.0), invWidth, bins), k - 1) << width << " " << k;
        }
    }
}

// Squares on each edge, one double beside it on both sides, and the squares
// of the grid points k·w and their neighbours: the bin of the double rule.
TEST(SquaredBinEdges, SquaresOnAndBesideTheEdgesKeepTheirBin)
{
    for (const auto& [width, bins] : kGrids) {
        const double invWidth = 1.0 / width;
        const auto edges = SquaredBinEdges::of(invWidth, bins);
        ASSERT_TRUE(edges) << width;
        for (std::uint32_t k = 0; k <= bins + 1; ++k) {
            const double gridPoint = k * width;
            const double near[] = {k <= bins ? edges->edges()[k] : kInf, gridPoint * gridPoint,
                                   std::nextafter(gridPoint, 0.0) * std::nextafter(gridPoint, 0.0)};
            for (const double d2 : near) {
                for (const double square : {std::nextafter(d2, 0.0), d2, std::nextafter(d2, kInf)})
                    ASSERT_EQ(edges->binOfSquare(square), doubleRuleBin(square, invWidth, bins))
                        << width << " " << k << " " << square;
            }
        }
        for (const double beyond : {1e300, kInf, std::numeric_limits<double>::quiet_NaN()})
            EXPECT_EQ(edges->binOfSquare(beyond), bins) << width << " " << beyond;
        EXPECT_EQ(edges->binOfSquare(0.0), 0u);
        EXPECT_EQ(edges->binOfSquare(std::numeric_limits<double>::denorm_min()), 0u);
    }
}

// Past 2^19 bins, or for an extreme width, the estimate could miss by more
// than one bin: no table, the double-precision rule bins those runs.
TEST(SquaredBinEdges, NoTableWhereTheEstimateCannotBeSettled)
{
    const struct {
        double invWidth;
        std::uint32_t bins;
        bool table;
    } cases[] = {{16.0, (1u << 19) - 1, true},
                 {16.0, 1u << 19, false},
                 {0x1p40, 10, true},
                 {0x1p41, 10, false},
                 {0x1p-40, 10, true},
                 {0x1p-41, 10, false},
                 {kInf, 10, false},
                 {std::nan(""), 10, false},
                 {16.0, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(SquaredBinEdges::of(c.invWidth, c.bins).has_value(), c.table) << c.invWidth << " " << c.bins;
}
