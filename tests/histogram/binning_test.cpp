#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <vector>

#include "histogram/binning.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

TEST(Binning, OneAndTwoBinShares)
{
    std::vector<double> one(20, 0.0), two(20, 0.0);
    CSingleBin single(0.0625, one.data(), 20);
    CDoubleBin twin(0.0625, two.data(), 20);
    single(1.03, 0, 1);  // x = 16.48
    twin(1.03, 0, 1);
    EXPECT_EQ(one[16], 1.0);
    EXPECT_NEAR(two[16], 0.52, 1e-12);
    EXPECT_NEAR(two[17], 0.48, 1e-12);

    std::fill(two.begin(), two.end(), 0.0);
    twin(0.0625 * 5, 0, 1);  // exactly on a grid point
    twin(0.0, 0, 0);         // coincident nodes
    single(0.0, 0, 0);
    EXPECT_EQ(two[5], 1.0);
    EXPECT_EQ(two[6], 0.0);
    EXPECT_EQ(two[0], 1.0);
    EXPECT_EQ(one[0], 1.0);
}

TEST(Binning, TwoBinDropsBeyondTheLastPairWithATone)
{
    RecordingHost host;
    std::vector<double> bins(20, 0.0);
    CDoubleBin warned(1.0, bins.data(), 20, &host);
    warned(18.5, 0, 1);  // k + 1 = 19: still inside
    warned(19.0, 0, 1);  // k + 1 = 20: dropped
    warned(25.0, 0, 1);
    EXPECT_EQ(host.tones(), 2);
    EXPECT_DOUBLE_EQ(std::accumulate(bins.begin(), bins.end(), 0.0), 1.0);

    CSingleBin single(1.0, bins.data(), 20);
    single(20.5, 0, 1);  // beyond the array: dropped
    EXPECT_DOUBLE_EQ(std::accumulate(bins.begin(), bins.end(), 0.0), 1.0);
}

// A distance past the last grid point, an infinite one or one that is not a
// number converts to a position at 2^31 − 1, past every histogram, and the
// binning objects add nothing for it: not in the array, not beyond it.
TEST(Binning, DistancesOutOfRangeLandNowhere)
{
    constexpr double kLimit = 2147483647.0;
    const struct {
        double distance;
        bool pastEveryHistogram;
    } cases[] = {{20.0, false},
                 {21.5, false},
                 {1e300, true},
                 {std::numeric_limits<double>::infinity(), true},
                 {std::numeric_limits<double>::quiet_NaN(), true}};
    for (const auto& [distance, pastEveryHistogram] : cases) {
        if (pastEveryHistogram) {
            EXPECT_EQ(binPosition(distance, 1.0), kLimit) << distance;
            EXPECT_EQ(oneBinIndex(distance, 1.0), 2147483647u) << distance;
            EXPECT_EQ(twoBinShare(distance, 1.0).k, 2147483647u) << distance;
        }
        // 20 bins, then a guard band that must stay empty.
        std::vector<double> one(24, 0.0), two(24, 0.0);
        RecordingHost host;
        CSingleBin(1.0, one.data(), 20)(distance, 0, 1);
        CDoubleBin(1.0, two.data(), 20, &host)(distance, 0, 1);
        EXPECT_EQ(one, std::vector<double>(24, 0.0)) << distance;
        EXPECT_EQ(two, std::vector<double>(24, 0.0)) << distance;
        EXPECT_EQ(host.tones(), 1) << distance;
    }
}
