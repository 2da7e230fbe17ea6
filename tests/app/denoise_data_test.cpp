// The denoising tool's reading rule, smoothed curve, title and saved text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/denoise_data.h"

using namespace grainex;

namespace {

struct ReadCase {
    const char* name;
    const char* text;
    bool ok;
    std::vector<double> x;
    std::vector<double> y;
};

XYSeries ramp(int n)
{
    XYSeries data;
    for (int i = 0; i < n; ++i) {
        data.x.push_back(0.5 * i);
        data.y.push_back(i % 2 == 0 ? 1.0 : 3.0);  // a saw tooth the moving average flattens
    }
    return data;
}

}  // namespace

TEST(DenoiseRead, StopsAtTheFirstLineNotStartingWithADigit)
{
    const std::vector<ReadCase> cases = {
        {"LF ends", "1 2\n3 4\n", true, {1, 3}, {2, 4}},
        {"CR LF ends, tab, exponents", "1.5e-3\t2.5E+2\r\n3 4\r\n", true, {0.0015, 3}, {250, 4}},
        {"no final line end", "1 2\n3 4", true, {1, 3}, {2, 4}},
        {"header first", "# 2theta counts\n1 2\n", true, {}, {}},
        {"empty text", "", true, {}, {}},
        {"empty line ends the data", "1 2\n\n3 4\n", true, {1}, {2}},
        {"negative x ends the data", "1 2\n-3 4\n", true, {1}, {2}},
        {"leading blank ends the data", "1 2\n 3 4\n", true, {1}, {2}},
        {"negative y is a number", "1 -2\n", true, {1}, {-2}},
        {"third column ignored", "1 2 9\n3 4 9\n", true, {1, 3}, {2, 4}},
        {"bad y keeps the points before", "1 2\n3 x\n5 6\n", false, {1}, {2}},
        {"bad x keeps the points before", "1 2\n3,5 4\n", false, {1}, {2}},
        {"missing y", "1 2\n3\n", false, {1}, {2}},
        {"decimal comma as first line", "1,5 2\n", false, {}, {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        XYSeries points;
        EXPECT_EQ(readDenoiseData(in, points), c.ok);
        EXPECT_EQ(points.x, c.x);
        EXPECT_EQ(points.y, c.y);
    }
}

TEST(DenoiseFilters, NamesAndKernelsInTheToolsOrder)
{
    const auto filters = smoothingFilters();
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_STREQ(filters[0].name, "Moving average");
    EXPECT_EQ(filters[0].kernel, &movAvg);
    EXPECT_STREQ(filters[1].name, "Savitzky-Golay 23");
    EXPECT_EQ(filters[1].kernel, &p0_23sm);
    EXPECT_STREQ(filters[2].name, "Savitzky-Golay 45");
    EXPECT_EQ(filters[2].kernel, &p0_45sm);
}

// 100 points, N = 4: the smoothed values of the sixth to the ninety-sixth
// point, each at its own abscissa.
TEST(DenoisedSeries, KeepsThePointsWithWholeWindowsButTheFirst)
{
    const XYSeries data = ramp(100);
    const XYSeries smoothed = denoisedSeries(data, 4, movAvg);
    ASSERT_EQ(smoothed.size(), 91u);
    EXPECT_DOUBLE_EQ(smoothed.x.front(), data.x[5]);
    EXPECT_DOUBLE_EQ(smoothed.x.back(), data.x[95]);
    // The mean of nine saw-tooth values around an odd point (five 3s, four 1s)
    // and around an even one (five 1s, four 3s).
    EXPECT_DOUBLE_EQ(smoothed.y[0], 19.0 / 9.0);
    EXPECT_DOUBLE_EQ(smoothed.y[1], 17.0 / 9.0);
}

TEST(DenoisedSeries, HalfWidthZeroGivesTheDataFromTheSecondPoint)
{
    const XYSeries data = ramp(6);
    for (const SmoothingFilter& filter : smoothingFilters()) {
        SCOPED_TRACE(filter.name);
        const XYSeries smoothed = denoisedSeries(data, 0, filter.kernel);
        EXPECT_EQ(smoothed.x, std::vector<double>(data.x.begin() + 1, data.x.end()));
        EXPECT_EQ(smoothed.y, std::vector<double>(data.y.begin() + 1, data.y.end()));
    }
}

// A quadratic is smoothed into itself by the quadratic Savitzky–Golay kernel.
TEST(DenoisedSeries, SavitzkyGolayKeepsAParabola)
{
    XYSeries data;
    for (int i = 0; i < 20; ++i) {
        data.x.push_back(i);
        data.y.push_back(0.25 * i * i - 3.0 * i + 7.0);
    }
    const XYSeries smoothed = denoisedSeries(data, 3, p0_23sm);
    ASSERT_EQ(smoothed.size(), 13u);
    for (std::size_t k = 0; k < smoothed.size(); ++k)
        EXPECT_NEAR(smoothed.y[k], data.y[k + 4], 1e-12) << "point " << k + 4;
}

TEST(DenoisedSeries, TooFewPointsForOneWindowGiveNone)
{
    EXPECT_EQ(denoisedSeries(ramp(9), 4, movAvg).size(), 0u);  // 2N + 1 points: the one whole window is left out
    EXPECT_EQ(denoisedSeries(ramp(10), 4, movAvg).size(), 1u);
    EXPECT_EQ(denoisedSeries(XYSeries{}, 0, movAvg).size(), 0u);
    // A half-width far beyond the data builds no kernel.
    EXPECT_EQ(denoisedSeries(ramp(10), kMaxHalfWidth, movAvg).size(), 0u);
}

TEST(DenoiseTexts, TitleGivesTheFilterAndTheKernelSize)
{
    EXPECT_EQ(denoisedTitle("Savitzky-Golay 23", 4), "denoised data, Savitzky-Golay 23, kernel size=9");
    EXPECT_EQ(denoisedTitle("Moving average", 0), "denoised data, Moving average, kernel size=1");
}

TEST(DenoiseTexts, HalfWidthIsAWholeNumberInRange)
{
    struct Case {
        const char* text;
        std::optional<int> value;
        const char* error;
    };
    const std::string range = "(Kernel size-1)/2 should be a whole number from 0 to 1000000";
    const Case cases[] = {
        {"4", 4, ""},
        {" 0 ", 0, ""},
        {"1000000", 1000000, ""},
        {"1000001", std::nullopt, range.c_str()},
        {"-1", std::nullopt, range.c_str()},
        {"4.5", std::nullopt, "'4.5' is not a valid integer value"},
        {"", std::nullopt, "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(halfWidthFromText(c.text, error), c.value);
        EXPECT_EQ(error, c.error);
    }
}

TEST(DenoiseTexts, SavedLinesHaveSixSignificantDigitsTabAndCrLf)
{
    const XYSeries series{{1.0, 12.3456789, -0.000012345678}, {2.5, 1e7, 123456789.0}};
    std::ostringstream out;
    writeDenoised(out, series);
    EXPECT_EQ(out.str(), "1\t2.5\r\n12.3457\t1e+07\r\n-1.23457e-05\t1.23457e+08\r\n");
}
