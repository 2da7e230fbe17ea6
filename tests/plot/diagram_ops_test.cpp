#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "diffraction/radiation.h"
#include "plot/diagram_ops.h"
#include "plot/smoothing.h"

namespace grainex {
namespace {

using Values = std::vector<double>;

void expectValues(const Values& actual, const Values& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "value " << i;
}

// An asymmetric reference shows the direction of the lags: index m − 1 is the
// zero lag, lower indices shift the signal to the right.
TEST(Crosscor, PlacesTheZeroLagAtIndexMMinusOne)
{
    struct Case {
        const char* name;
        Values signal;
        Values reference;
        Values expected;
    };
    const std::vector<Case> cases = {
        {"box", {1, 2, 3}, {1, 1}, {1, 3, 5, 3}},
        {"first only", {1, 2, 3}, {1, 0}, {0, 1, 2, 3}},
        {"second only", {1, 2, 3}, {0, 1}, {1, 2, 3, 0}},
        {"empty reference", {1, 2, 3}, {}, {0, 0}},
        {"empty signal", {}, {4, 5}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Values out = {99};
        ASSERT_TRUE(crosscor(c.signal, c.reference, out));
        expectValues(out, c.expected);
    }
}

TEST(Crosscor, RefusesAnEmptyResultAndKeepsTheOutput)
{
    for (const auto& [signal, reference] : {std::pair<Values, Values>{{}, {}}, {{7}, {}}, {{}, {7}}}) {
        Values out = {99};
        EXPECT_FALSE(crosscor(signal, reference, out));
        EXPECT_EQ(out, Values{99});
    }
}

TEST(CorrelationSeries, HasNPlusMMinusOnePointsFromZeroDividedByTheirCount)
{
    const SeriesPoints series = correlationSeries(Values{1, 2, 3}, Values{1, 1});
    expectValues(series.x, {0, 1, 2, 3});
    expectValues(series.y, {0.25, 0.75, 1.25, 0.75});
    EXPECT_TRUE(correlationSeries(Values{}, Values{}).x.empty());
}

TEST(Norm, DividesByTheLargerMagnitudeAndLeavesZerosAlone)
{
    struct Case {
        Values y;
        double divisor;
    };
    const std::vector<Case> cases = {
        {{-4, -1, 0, 2}, 4}, {{0, 0, 0}, 1}, {{1, 3, 2}, 3}, {{-2, 2}, 2}, {{-0.5, -0.25}, 0.5}, {{}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normDivisor(c.y), c.divisor);
        Values expected = c.y;
        for (double& v : expected)
            v /= c.divisor;
        expectValues(normed(c.y), expected);
    }
}

TEST(ValueTransforms, LogTakesZeroForValuesThatHaveNone)
{
    expectValues(transformed(Values{100, 1, 0.001, 0, -5}, IRLog), {2, 0, -3, 0, 0});
    expectValues(transformed(Values{-5, 0, 3}, IRNoMod), {-5, 0, 3});
}

TEST(DividedByAbscissa, KeepsEveryPointAndGivesZeroAtTheOrigin)
{
    expectValues(dividedByAbscissa(Values{0, 1, 2, -4}, Values{5, 3, 8, 2}), {0, 3, 4, -0.5});
}

// y = (1, 0, 0, 4) with a 3-point average: conv = (1, 1, 1, 4, 4, 4)/3; the
// points (x[i], conv[1 + i]) for i = 0 … 2 and S = (4 + 1 + 16)/9.
TEST(FilteredSeries, ShiftsByTheHalfWidthAndDropsTheLastNPoints)
{
    const Values x = {10, 11, 12, 13};
    const Values y = {1, 0, 0, 4};
    Values kernel(3);
    movAvg(kernel, 1);
    const FilteredSeries filtered = filteredSeries(x, y, kernel, 1);
    expectValues(filtered.points.x, {10, 11, 12});
    expectValues(filtered.points.y, {1.0 / 3, 1.0 / 3, 4.0 / 3});
    EXPECT_FLOAT_EQ(filtered.stdError, std::sqrt(21.0f / 9.0f) / 3.0f);

    const FilteredSeries unchanged = filteredSeries(x, y, Values{1}, 0);
    expectValues(unchanged.points.y, y);
    EXPECT_EQ(unchanged.stdError, 0.0f);
}

TEST(FilterRefusal, RefusesANegativeHalfWidthAndSeriesOfNoMoreThanNPoints)
{
    struct Case {
        int halfWidth;
        std::vector<std::size_t> counts;
        const char* mentions;  // nullptr: filtering goes ahead
    };
    const std::vector<Case> cases = {
        {-1, {10}, "0 or more"},
        {2, {5, 2}, "A diagram of 2 points is too short for N=2"},
        {0, {0}, "A diagram of 0 points"},
        {2, {3, 10}, nullptr},
        {0, {}, nullptr},
    };
    for (const Case& c : cases) {
        const auto refusal = filterRefusal(c.halfWidth, c.counts);
        if (!c.mentions) {
            EXPECT_FALSE(refusal) << *refusal;
            continue;
        }
        ASSERT_TRUE(refusal) << c.mentions;
        EXPECT_NE(refusal->find(c.mentions), std::string::npos) << *refusal;
    }
}

TEST(InsetRun, StartsAtTheFirstXFromLoAndStopsBeforeHi)
{
    const Values x = {1, 2, 3, 4, 5};
    struct Case {
        double lo;
        double hi;
        std::size_t first;
        std::size_t count;
    };
    const std::vector<Case> cases = {
        {2, 4, 1, 2}, {1.5, 4.5, 1, 3}, {0, 10, 0, 5}, {2.5, 2.7, 2, 0}, {3, 3, 2, 0}, {6, 9, 5, 0}, {-3, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        const IndexRun run = insetRun(x, c.lo, c.hi);
        EXPECT_EQ(run.first, c.first) << c.lo << " … " << c.hi;
        EXPECT_EQ(run.count, c.count) << c.lo << " … " << c.hi;
    }
}

}  // namespace
}  // namespace grainex
