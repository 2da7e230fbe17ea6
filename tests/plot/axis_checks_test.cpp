// The axis dialog's checks of limits, step and number of intervals.
#include <gtest/gtest.h>

#include "plot/axis_checks.h"

using namespace grainex;

namespace {

struct Case {
    const char* min;
    const char* max;
    const char* third;  // step or N
    bool valid;
};

}  // namespace

TEST(AxisChecks, StepMustLieStrictlyBetweenZeroAndTheRange)
{
    const Case cases[] = {
        {"0", "10", "2.5", true}, {"-3", "-1", "0.5", true}, {" 1 ", "2", "1e-3", true},
        {"0", "10", "10", false}, {"0", "10", "0", false},   {"0", "10", "-1", false},
        {"10", "0", "1", false},  {"5", "5", "1", false},    {"0", "x", "1", false},
        {"", "10", "1", false},   {"0", "10", "1,5", false}, {"-1e308", "1e308", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " | " + c.max + " | " + c.third);
        const auto values = checkAxisStep(c.min, c.max, c.third);
        ASSERT_EQ(values.has_value(), c.valid);
    }
    const auto values = checkAxisStep("-3", "-1", "0.5");
    EXPECT_EQ(values->min, -3);
    EXPECT_EQ(values->max, -1);
    EXPECT_EQ(values->step, 0.5);
}

TEST(AxisChecks, IntervalsGiveTheStep)
{
    const Case cases[] = {
        {"0", "10", "4", true},   {"0", "10", "1", true},  {"0", "10", "0.5", true}, {"0", "10", "0", false},
        {"0", "10", "-2", false}, {"10", "0", "4", false}, {"0", "10", "n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " | " + c.max + " | " + c.third);
        EXPECT_EQ(checkAxisIntervals(c.min, c.max, c.third).has_value(), c.valid);
    }
    EXPECT_EQ(checkAxisIntervals("0", "10", "4")->step, 2.5);
    EXPECT_EQ(checkAxisIntervals("0", "10", "1")->step, 10);  // one interval: the step is the whole range
    EXPECT_EQ(checkAxisIntervals("0", "10", "0.5")->step, 20);
}

TEST(AxisChecks, StepTextHasFiveSignificantDigits)
{
    EXPECT_EQ(axisStepText(2.5), "2.5");
    EXPECT_EQ(axisStepText(10.0 / 3.0), "3.3333");
    EXPECT_EQ(axisStepText(123456.0), "1.2346E00005");
    EXPECT_EQ(axisStepText(1e-6), "1E-00006");
}
