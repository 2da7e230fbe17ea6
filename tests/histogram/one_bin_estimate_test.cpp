#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "histogram/binning.h"
#include "histogram/one_bin_estimate.h"
#include "histogram/pair_loops.h"
#include "histogram/pdh.h"
#include "model/build.h"
#include "support/grains.h"

using namespace grainex;
using grainex::testing::builtModel;

namespace {

// Moves every atom by the same vector.
NodeList shifted(NodeList nodes, double dx, double dy, double dz)
{
    for (auto& n : nodes) {
        n.x += dx;
        n.y += dy;
        n.z += dz;
    }
    return nodes;
}

// A Cu grain of that radius, its atoms shaken off the lattice by up to 0.3 Å.
NodeList shakenGrain(const char* radius)
{
    NodeList nodes = builtModel({.radius = radius}).nodesIni;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> shake(-0.3, 0.3);
    for (auto& n : nodes) {
        n.x += shake(rng);
        n.y += shake(rng);
        n.z += shake(rng);
    }
    return nodes;
}

// Atoms along a line from `from` in direction (2, 3, 6)/7 at distances k·w on
// the grid and one double beside them on both sides, and one atom off the
// line: far from the origin the coordinates are rounded, and the distances
// lie within a few ulps of a bin edge.
NodeList atomsOnTheEdges(double w, double from)
{
    NodeList nodes(2);
    nodes[0].x = nodes[0].y = nodes[0].z = from;
    nodes[1] = nodes[0];
    nodes[1].y += 0.75;
    for (int m = 0; m < 41; ++m) {
        const double t = (1 + 37 * m) * w;
        for (const double r : {std::nextafter(t, 0.0), t, std::nextafter(t, 1e9)}) {
            StGrainNode& n = nodes.emplace_back();
            n.x = from + r * (2.0 / 7.0);
            n.y = from + r * (3.0 / 7.0);
            n.z = from + r * (6.0 / 7.0);
        }
    }
    return nodes;
}

struct SlotCase {
    std::string name;
    NodeList nodes;
};

// Every pair's slot from the estimate against the double rule, for the
// histogram that covers the grain and for a short one that drops its long
// distances.
void expectTheDoubleRuleSlots(const SlotCase& c, double w)
{
    const PairCoordinates coords = PairCoordinates::of(c.nodes);
    const double invWidth = 1.0 / w;
    const std::uint32_t covering = pdhBinCount(modelDiameter(c.nodes), w);
    for (const std::uint32_t binCount : {covering, covering / 3}) {
        const std::optional<OneBinEstimate> estimate = OneBinEstimate::of(coords, invWidth, binCount);
        ASSERT_TRUE(estimate);
        std::vector<std::uint32_t> slots(coords.size());
        std::size_t wrong = 0;
        for (std::uint64_t i = 0; i < coords.size(); ++i) {
            const std::uint64_t n = coords.size() - i - 1;
            estimate->slots(i, i + 1, n, slots.data());
            for (std::uint64_t j = 0; j < n; ++j) {
                const std::uint64_t k = i + 1 + j;
                const std::uint32_t exact = oneBinSlot(coords.x[k] - coords.x[i], coords.y[k] - coords.y[i],
                                                       coords.z[k] - coords.z[i], invWidth, binCount);
                if (slots[j] != exact && wrong++ < 5)
                    ADD_FAILURE() << c.name << ", w = " << w << ", " << binCount << " bins: pair " << i << ", " << k
                                  << " in slot " << slots[j] << " instead of " << exact;
            }
        }
        EXPECT_EQ(wrong, 0u) << c.name << ", w = " << w << ", " << binCount << " bins";
    }
}

}  // namespace

// The single-precision estimate gives every pair the slot of the double rule:
// on grains of several sizes and widths binary holds or not, from tiny to
// wide; on distances on a bin edge and one ulp beside it; with coordinates of
// thousands of Å, where rounding them to single precision moves the atoms by
// a good part of a small bin; with one atom far out; and on an unshaken
// lattice, whose equal distances fall on the edges of whole grid points.
TEST(OneBinEstimate, GivesEveryPairTheSlotOfTheDoubleRule)
{
    if (!OneBinEstimate::of(PairCoordinates::of(NodeList(2)), 1.0, 1))
        GTEST_SKIP() << "this processor has no AVX-512";
    const NodeList small = shakenGrain("6"), grain = shakenGrain("14");
    NodeList farOut = grain;
    farOut.emplace_back().x = 9000;
    farOut.back().y = -4000;
    farOut.back().z = 7000;
    const SlotCase grains[] = {
        {"radius 6", small},
        {"radius 14", grain},
        {"radius 14 at 10^3 A", shifted(grain, 1000, -2500, 1800)},
        {"radius 6 at 10^4 A", shifted(small, -9000, 7000, 10000)},
        {"an atom far out", farOut},
        {"unshaken lattice a = 4", builtModel({.a = "4", .radius = "12"}).nodesIni},
    };
    for (const double w : {0.0625, 0.1, 1.0 / 3.0, 0.0173, 0x1p-14, 7.5}) {
        for (const SlotCase& c : grains)
            expectTheDoubleRuleSlots(c, w);
        for (const double from : {0.0, 1000.0, 10000.0})
            expectTheDoubleRuleSlots({"edges from " + std::to_string(from), atomsOnTheEdges(w, from)}, w);
    }
}

// Positions that single precision does not hold, infinite or not a number go
// to the sink as the double rule sends them; a width the bound does not cover
// leaves the pairs to the double rule.
TEST(OneBinEstimate, LeavesWhatSinglePrecisionCannotHoldToTheDoubleRule)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Sixteen and more atoms: a full vector and a part of one.
    const std::vector<double> x = {0, 1e39, 1e39, -1e39, inf, nan, 3.0, 1e30, 0.5, 1.5, 2.5, 4, 5, 7, 9, 10, 12, -3};
    const std::vector<double> zeros(x.size(), 0.0);
    PairCoordinates coords{x, zeros, zeros, {}, {}, {}};
    EXPECT_FALSE(OneBinEstimate::of(coords, 1.0, 10)) << "without single-precision copies";
    coords.roundToSingles();
    EXPECT_FALSE(OneBinEstimate::of(coords, 0x1p-41, 10));
    EXPECT_FALSE(OneBinEstimate::of(coords, 0x1p41, 10));
    const std::optional<OneBinEstimate> estimate = OneBinEstimate::of(coords, 1.0, 10);
    if (!estimate)
        GTEST_SKIP() << "this processor has no AVX-512";
    for (std::uint64_t i = 0; i < x.size(); ++i) {
        std::vector<std::uint32_t> slots(x.size(), 77);
        estimate->slots(i, 0, x.size(), slots.data());
        for (std::uint64_t j = 0; j < x.size(); ++j)
            EXPECT_EQ(slots[j], oneBinSlot(x[j] - x[i], 0, 0, 1.0, 10)) << x[i] << " to " << x[j];
    }
}
