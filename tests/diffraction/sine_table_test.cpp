#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "diffraction/sine_table.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

// Entry t of M + 1 holds sin(t·δ) and serves the arguments of the fraction
// t/(M + 1) of a period: a look-up errs by at most about 3δ, on any period.
TEST(SineTable, LooksUpTheSineWithinAFewSteps)
{
    constexpr double delta = 1e-4, twoPi = 2 * std::numbers::pi;
    SineTable table;
    RecordingHost host;
    ASSERT_EQ(table.fill(delta, host), LoopEnd::Finished);
    for (const double x : {0.0, 0.5, 1.0, 3.0, twoPi - 1e-9, twoPi, 100.0, 1e4 + 0.3})
        EXPECT_NEAR(table(x), std::sin(x), 3 * delta) << x;
}

// A fill that meets STOP or a failure at its start computes nothing: every
// entry stays 0, not even the arguments are laid down.
TEST(SineTable, StopBeforeTheFillComputesNothing)
{
    for (const LoopEnd end : {LoopEnd::Cancelled, LoopEnd::Failed}) {
        RecordingHost host;
        if (end == LoopEnd::Cancelled)
            host.terminate();
        else
            host.fail("out of memory");
        SineTable table;
        EXPECT_EQ(table.fill(1e-4, host), end);
        for (const double x : {0.5, 1.0, 3.0, 5.0})
            EXPECT_EQ(table(x), 0.0) << x;
    }
}
