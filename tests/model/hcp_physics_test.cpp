// Close-packed stackings against crystallography: the hcp reflections of an
// "AB" grain, and the "ABC" stacking as the fcc lattice seen along its body
// diagonal (with the sublattice at u = 3/4 the diamond lattice, whose second
// atom sits a quarter of the body diagonal, A·√3/4 = 3c/4, above the first).
#include <gtest/gtest.h>

#include <cmath>

#include "app/workbench.h"
#include "model/hcp_sequence.h"
#include "support/grains.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::builtWorkbench;
using grainex::testing::grainInputs;
using grainex::testing::RecordingHost;
using grainex::testing::shippedElements;

namespace {
constexpr double kCubic = 3.61;

// A Cu sphere stacked from the pattern with the periodic sequence's count of
// layers, built as the batch tool builds it.
Workbench stackedSphere(double radius, const char* pattern, bool sublattice)
{
    BuildInputs in = grainInputs({.a = "3.61", .radius = std::to_string(radius), .lattice = LatticeChoice::Hcp});
    const HcpLattice lattice = idealHcpLattice(kCubic);
    StHcpPrm hcp;
    setHcpLattice(hcp, lattice);
    hcp.sequence = idealSeq(pattern, sphereLayerCount(radius, lattice.a, lattice.c));
    hcp.sublattice = sublattice;
    in.hcp = hcp;
    Workbench wb;
    wb.elements = shippedElements();
    RecordingHost host;
    EXPECT_EQ(wb.build(in, host), BuildStatus::Built);
    return wb;
}

PatternSettings patternFrom(double start, double stop, double step)
{
    PatternSettings s;
    s.prm.start = start;
    s.prm.stop = stop;
    s.prm.step = step;
    return s;
}

// Two-bin histograms: a distance moves its weight continuously between the
// grid points, so that positions equal up to rounding give histograms equal
// up to rounding.
const PdhSettings kFineBins{0.01, false};

void runPattern(Workbench& wb, const PatternSettings& settings)
{
    RecordingHost host;
    ASSERT_TRUE(wb.runChain(Calculation::Pattern, kFineBins, settings, {}, host));
}

void expectSameModelAndPattern(Workbench& stacked, Workbench& cubic)
{
    ASSERT_EQ(stacked.model.nodesIni.size(), cubic.model.nodesIni.size());
    EXPECT_NEAR(stacked.model.grainPrm.maxDist, cubic.model.grainPrm.maxDist, 1e-12);
    const PatternSettings settings = patternFrom(5, 120, 0.05);
    runPattern(stacked, settings);
    runPattern(cubic, settings);
    const StResPdh &h = stacked.pdh, &g = cubic.pdh;
    ASSERT_EQ(h.nbins(), g.nbins());
    double pairs = 0, deviation = 0;
    for (std::size_t k = 0; k < h.nbins(); ++k) {
        pairs += g.hist[0][k];
        deviation += std::abs(h.hist[0][k] - g.hist[0][k]);
    }
    EXPECT_LT(deviation, 1e-9 * pairs);
    ASSERT_EQ(stacked.pattern.count, cubic.pattern.count);
    for (std::size_t i = 0; i < cubic.pattern.count; ++i)
        EXPECT_NEAR(stacked.pattern.sNorm[i], cubic.pattern.sNorm[i], 1e-9) << i;
}
}  // namespace

// The hcp lattice of a = A/√2, c = 2·A/√3 with A = 3.61 Å: Q(hkl) = 2π/d,
// 1/d² = 4(h² + hk + k²)/(3a²) + l²/c². Each maximum of S(Q) within ±3 %
// of a reflection lies within 0.5 % of it.
TEST(HcpPhysics, AbStackingGivesTheHcpReflections)
{
    Workbench wb = stackedSphere(30, "AB", false);
    runPattern(wb, patternFrom(12, 19, 0.002));
    const StDiffPattern& p = wb.pattern;
    for (const double expected : {2.842, 3.015, 3.217}) {
        std::size_t best = p.count;
        for (std::size_t i = 0; i < p.count; ++i)
            if (std::abs(p.q[i] / expected - 1) < 0.03 && (best == p.count || p.sNorm[i] > p.sNorm[best]))
                best = i;
        ASSERT_LT(best, p.count);
        EXPECT_NEAR(p.q[best] / expected, 1, 0.005) << "Q = " << expected;
    }
}

// R = 10 Å takes 12 layers, and the middle one of ABCABC… (index 6) is an A
// layer: its origin atom is the centre of the sphere, as for the fcc grain.
TEST(HcpPhysics, AbcStackingIsTheFccGrain)
{
    Workbench stacked = stackedSphere(10, "ABC", false);
    Workbench cubic = builtWorkbench({.a = "3.61", .radius = "10", .lattice = LatticeChoice::Fcc});
    expectSameModelAndPattern(stacked, cubic);
}

TEST(HcpPhysics, AbcStackingWithSublatticeIsTheDiamondLikeGrain)
{
    Workbench stacked = stackedSphere(10, "ABC", true);
    Workbench cubic = builtWorkbench({.a = "3.61", .radius = "10", .lattice = LatticeChoice::ZincBlende});
    expectSameModelAndPattern(stacked, cubic);
}
