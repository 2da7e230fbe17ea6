/*
 * Checks the transform of a pattern into G(r): the window functions, the accepted r ranges, the
 * sum itself and the stop during a run. Runs go through the start-and-commit path, which leaves
 * the result filled on success and empty after a stop. The sum is compared with a plain loop
 * written out here, and a computed copper grain checks that a peak lands on a real distance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/workbench.h"
#include "common/run_and_commit.h"
#include "diffraction/gr.h"
#include "support/grains.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::builtWorkbench;
using grainex::testing::RecordingHost;

namespace {
constexpr double kPi = std::numbers::pi;

// A pattern made by hand on the given Q points.
StDiffPattern handPattern(const std::vector<double>& q, const std::vector<double>& s)
{
    StDiffPattern p;
    RecordingHost host;
    p.allocMem(q.size(), host);
    for (std::size_t k = 0; k < q.size(); ++k) {
        p.q[k] = q[k];
        p.sNorm[k] = s[k];
        p.tds[k] = 1 + 0.5 * (s[k] - 1);
    }
    return p;
}

double directG(const StDiffPattern& p, const std::vector<double>& s, double r, const WindowingFunction& window)
{
    double sum = 0;
    for (std::size_t k = 1; k < p.count; ++k) {
        const double w = 0.25 * (s[k] + s[k - 1] - 2) * (p.q[k] * p.q[k] - p.q[k - 1] * p.q[k - 1]) * window(p.q[k]);
        sum += w * std::sin(p.q[k] * r);
    }
    return 2 / kPi * sum;
}

bool runGr(const StDiffPattern& p, double start, double stop, double step, bool lorch, StGrRes& res,
           RecordingHost& host)
{
    return runAndCommit(startGr(p, start, stop, step, lorch, host), res, host, calcGr);
}
}  // namespace

TEST(Gr, Windows)
{
    LorchWindow lorch;
    lorch.setPrm(12.5);
    EXPECT_NEAR(lorch(12.5), 0.0, 1e-15);
    EXPECT_EQ(lorch(0), 1.0);
    // Halfway to its end the window is sin(π/2) / (π/2) = 2/π; at 0 it takes the limit 1 instead
    // of dividing by zero.
    EXPECT_DOUBLE_EQ(lorch(6.25), 2 / kPi);
    EXPECT_EQ(lorch.name, "Lorch");
    BoxCarWindow box;
    box.setPrm(12.5);
    EXPECT_EQ(box(3), 1.0);
    EXPECT_EQ(box.prm, 12.5);
    EXPECT_EQ(box.name, "BoxCar");
}

TEST(Gr, RangeChecks)
{
    const StDiffPattern p = handPattern({0, 1, 2}, {0, 1.5, 0.8});
    // A step as long as the range is accepted and gives one point; a longer one is refused, as are
    // an empty or reversed range and a step that is not positive.
    const struct {
        double start, stop, step;
        bool accepted;
    } cases[] = {
        {0, 20, 0.01, true}, {0, 1, 1, true},  {0, 1, 1.5, false},  {2, 2, 0.1, false},
        {3, 2, 0.1, false},  {0, 2, 0, false}, {0, 2, -0.1, false},
    };
    for (const auto& c : cases) {
        StGrRes res;
        RecordingHost host;
        EXPECT_EQ(runGr(p, c.start, c.stop, c.step, true, res, host), c.accepted) << c.start << " " << c.step;
        if (!c.accepted) {
            EXPECT_EQ(host.errors(), std::vector<std::string>{"ERROR. Check: start, step, stop values"});
        }
    }
    StGrRes res;
    RecordingHost host;
    ASSERT_TRUE(runGr(p, 0, 20, 0.01, false, res, host));
    // 20 / 0.01 points: the stop itself is not one of them, so the last r is 19.99.
    ASSERT_EQ(res.count, 2000u);
    EXPECT_EQ(res.g[0], 0.0);
    EXPECT_NEAR(res.r[1999], 19.99, 1e-9);
    EXPECT_FALSE(res.lorch);
    EXPECT_EQ(host.lines(), (std::vector<std::string>{"", "... G(r) CALCULATIONS ..."}));
    ASSERT_TRUE(runGr(p, 0, 1, 1, true, res, host));
    EXPECT_EQ(res.count, 1u);
}

TEST(Gr, TrapezoidTransformOfSOrItsTdsForm)
{
    // Q from 0 (an extrapolated point, S = 0 there) to 10 Å⁻¹.
    std::vector<double> q, s;
    for (int k = 0; k <= 400; ++k) {
        q.push_back(k * 0.025);
        // The first point is set by hand because the formula would divide 0 by 0 there.
        s.push_back(k == 0 ? 0.0 : 1 + std::sin(2.5 * q.back()) / (2.5 * q.back()));
    }
    StDiffPattern p = handPattern(q, s);
    LorchWindow lorch;
    lorch.setPrm(10);
    for (const bool tdsDone : {false, true}) {
        // The flag alone switches the input from S to its tds form; both columns are filled in
        // either pass.
        p.tdsDone = tdsDone;
        StGrRes res;
        RecordingHost host;
        ASSERT_TRUE(runGr(p, 0.5, 6, 0.5, true, res, host));
        std::vector<double> used(s);
        if (tdsDone)
            for (std::size_t k = 0; k < s.size(); ++k)
                used[k] = p.tds[k];
        for (std::size_t i = 0; i < res.count; ++i)
            EXPECT_NEAR(res.g[i], directG(p, used, res.r[i], lorch), 1e-12) << res.r[i];
    }
    const StDiffPattern single = handPattern({3}, {2});
    StGrRes res;
    RecordingHost host;
    ASSERT_TRUE(runGr(single, 0, 2, 0.5, true, res, host));
    EXPECT_EQ(res.g[3], 0.0);  // one point: no interval
}

TEST(Gr, CopperGrainPeaksAtTheNearestNeighbourDistance)
{
    Workbench wb = builtWorkbench({.radius = "10"});
    RecordingHost host;
    PatternSettings s;
    s.prm.start = 1;
    s.prm.stop = 150;
    s.prm.step = 0.05;
    GrSettings g{0, 6, 0.01, true};
    // Two-bin mode: one-bin mode would put every distance on the grid point below it.
    ASSERT_TRUE(wb.runChain(Calculation::Gr, {0.0625, false}, s, g, host));
    ASSERT_TRUE(wb.pdh.present());
    ASSERT_TRUE(wb.pattern.present());
    std::size_t peak = 0;
    for (std::size_t i = 0; i < wb.gr.count; ++i)
        if (wb.gr.g[i] > wb.gr.g[peak])
            peak = i;
    // Nearest neighbours in an fcc lattice are a/√2 apart: 3.615 / 1.4142 is about 2.556.
    EXPECT_NEAR(wb.gr.r[peak], 3.615 / std::sqrt(2.0), 0.05);
}

TEST(Gr, StopEndsTheRunEarlyAndEmptiesTheResult)
{
    const StDiffPattern p = handPattern({0, 1, 2}, {0, 1.5, 0.8});
    StGrRes res;
    RecordingHost host;
    // A full run comes first, so that the result has something to lose when the next one is
    // stopped.
    ASSERT_TRUE(runGr(p, 0, 20, 0.01, true, res, host));
    RecordingHost stopped;
    stopped.stopAtProgress(1);
    // 200000 points instead of 2000, long enough for the stop to take effect well before the end.
    EXPECT_FALSE(runGr(p, 0, 2000, 0.01, true, res, stopped));
    EXPECT_EQ(stopped.errors(), std::vector<std::string>{"calculations terminated"});
    EXPECT_FALSE(res.present());
    // The loop over r ended long before its last point.
    EXPECT_GT(stopped.progress(), 0);
    EXPECT_LT(stopped.progress(), stopped.progressMax() / 4) << stopped.progress() << " of " << stopped.progressMax();
}
