#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fitting/config_inputs.h"
#include "fitting/fit_config_write.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::gaussInput;
using grainex::testing::polyGaussInput;

namespace {

std::string fixture(const std::string& name)
{
    return fileText(std::string(GRAINEX_FIXTURES_DIR) + "/conffit/" + name);
}

std::string written(const FitConfigInput& input)
{
    std::ostringstream out;
    writeFitConfig(out, input);
    return out.str();
}

}  // namespace

TEST(FitConfigWrite, PolyGaussPageWithCoupledP1ReleasesAndPoly7Baseline)
{
    const FitConfigInput input = polyGaussInput();
    ASSERT_EQ(input.window.first, 1u);
    ASSERT_EQ(input.window.count, 3u);
    EXPECT_EQ(written(input), fixture("rdh_p1_coupled_released_poly7.txt"));
}

TEST(FitConfigWrite, GaussPageLaysOutItsBlockAsThePolyGaussPage)
{
    EXPECT_EQ(written(gaussInput()), fixture("pdh_released_scale_width_sphere.txt"));
}

TEST(FitConfigWrite, RangeWithoutPeaksWritesNoBlockAndNamesTheBaselineAfterTheFirstIndex)
{
    FitConfigInput input;
    input.maxIter = "50";
    input.epsAbs = "1e-3";
    input.epsRel = "1e-3";
    input.maxConv = "0";
    input.from = "3";
    input.to = "5";
    for (auto& field : input.polyGaussFields)
        field = {"1", true, false};
    input.baseline = BaselinePage::sphere;
    input.sphere = {"-10", true, "9.5", false};
    input.r = {1, 2, 8};
    input.n = {1, 1, 1};
    input.window = peakWindow(input.r, 3.0, 5.0);
    EXPECT_EQ(written(input), fixture("no_peak_in_range_sphere.txt"));
}

TEST(FitConfigWrite, TextsAreCopiedAsTyped)
{
    FitConfigInput input = gaussInput();
    input.maxIter = "ten";
    input.gaussFields[prm::b].text = "1,5";
    input.baseline = BaselinePage::off;
    const std::string text = written(input);
    EXPECT_NE(text.find("maxIter:\tten\r\n"), std::string::npos);
    EXPECT_NE(text.find("cmn_b:\t1,5\r\n"), std::string::npos);
    EXPECT_NE(text.find("_numFunc:\t1\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("f: 2\r\n\r\n"));
}

TEST(PeakWindow, MarginTakesInFromAndLeavesOutTo)
{
    const std::vector<double> r = {1.0, 1.75, 2.0, 3.0, 3.25, 4.0};
    const struct {
        double from;
        double to;
        std::size_t first;
        std::size_t count;
    } cases[] = {
        {2.0, 3.0, 1, 3},     // 1.75 = from − 0.25 is in, 3.25 = to + 0.25 is out
        {0.0, 10.0, 0, 6},    // every peak
        {4.5, 6.0, 6, 0},     // past the last peak: the first index is the table's size
        {2.3, 2.5, 3, 0},     // between two peaks
        {-1.0, 0.5, 0, 0},    // before the first peak
        {3.0, 3.0001, 3, 2},  // 3.25 < 3.2501
    };
    for (const auto& c : cases) {
        const auto window = peakWindow(r, c.from, c.to);
        EXPECT_EQ(window.first, c.first) << c.from << " … " << c.to;
        EXPECT_EQ(window.count, c.count) << c.from << " … " << c.to;
    }
    EXPECT_EQ(peakWindow({}, 0.0, 1.0).count, 0u);
}

TEST(GaussScaleChoice, AnUncoupledScaleWithoutFourteenResultsBecomesCoupled)
{
    const struct {
        bool coupled;
        std::size_t results;
        bool warns;
    } cases[] = {{false, 0, true}, {false, 13, true}, {false, 14, false}, {true, 0, false}};
    for (const auto& c : cases) {
        ParamField scale{"1", true, c.coupled};
        EXPECT_EQ(coupleGaussScaleWithoutSource(scale, c.results), c.warns) << c.results;
        EXPECT_EQ(scale.coupled, c.coupled || c.warns);
    }
}
