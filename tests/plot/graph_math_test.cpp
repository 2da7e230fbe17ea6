#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/graph_math.h"

namespace grainex {
namespace {

TEST(FindMinMax, UnitesSeriesAndWidensConstantRangesToZero)
{
    struct Case {
        std::vector<stMinMax> series;
        stMinMax expected;
    };
    const std::vector<Case> cases = {
        {{{5, 5}}, {0, 5}}, {{{0, 0}}, {-1, 1}}, {{{-3, -3}}, {-3, 0}}, {{{1, 2}, {-1, 1.5}, {0, 1}}, {-1, 2}},
        {{}, {0, 1}},
    };
    for (const Case& c : cases) {
        const stMinMax range = findMinMax(c.series);
        EXPECT_DOUBLE_EQ(range.min, c.expected.min);
        EXPECT_DOUBLE_EQ(range.max, c.expected.max);
    }
}

TEST(SeriesRange, IsZeroToOneWhileEmpty)
{
    const std::vector<double> ys = {3, -2, 7, 0};
    EXPECT_DOUBLE_EQ(seriesRange(ys).min, -2);
    EXPECT_DOUBLE_EQ(seriesRange(ys).max, 7);
    EXPECT_DOUBLE_EQ(seriesRange({}).min, 0);
    EXPECT_DOUBLE_EQ(seriesRange({}).max, 1);
}

TEST(AxisLimits, RoundsToAboutOneTickPerFiftyPixels)
{
    struct Case {
        int length;
        stMinMax data;
        double step, min, max;
    };
    const std::vector<Case> cases = {
        {400, {0, 7.3}, 1.0, 0, 8},       // raw step 0.9125: no candidate of 0.1 fits, 10 × 0.1
        {400, {0, 10}, 1.25, 0, 10},      // raw step 1.25 exactly
        {400, {-7.3, -0.2}, 1.0, -8, 0},  // negative range
        {200, {-3, 5}, 2.0, -4, 6},       // across zero
        {100, {3, 3}, 0.5, 2.5, 3.5},     // a constant range gets a length of 1
        {450, {0.012, 0.048}, 0.005, 0.01, 0.05},
        {49, {1, 7}, 0.0, 1, 7},  // too short for a tick: no step, the data range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " px over " << c.data.min << " … " << c.data.max);
        TAxis axis;
        stMinMax data = c.data;
        axisLimits(axis, c.length, data);
        EXPECT_DOUBLE_EQ(axis.step, c.step);
        EXPECT_DOUBLE_EQ(axis.min, c.min);
        EXPECT_DOUBLE_EQ(axis.max, c.max);
    }
}

TEST(AxisLimits, ReplacesTinyDataLimitsInTheDataRangeToo)
{
    struct Case {
        stMinMax data, corrected;
    };
    const std::vector<Case> cases = {
        {{0, 1e-310}, {0, 1}},
        {{-5, 0}, {-5, 0}},
        {{-1e-310, -1e-310}, {-1, 0}},
        {{1e-320, 1e-320}, {0, 1}},
    };
    for (const Case& c : cases) {
        TAxis axis;
        stMinMax data = c.data;
        axisLimits(axis, 400, data);
        EXPECT_DOUBLE_EQ(data.min, c.corrected.min);
        EXPECT_DOUBLE_EQ(data.max, c.corrected.max);
    }
}

TEST(AxisLimits, FixedAxisKeepsItsLimitsAndStep)
{
    TAxis axis{.min = 2, .max = 4, .step = 0.5, .mode = 1};
    stMinMax data{0, 1e-310};
    axisLimits(axis, 400, data);
    EXPECT_DOUBLE_EQ(axis.min, 2);
    EXPECT_DOUBLE_EQ(axis.max, 4);
    EXPECT_DOUBLE_EQ(axis.step, 0.5);
    EXPECT_DOUBLE_EQ(data.max, 1);
}

TEST(ScreenFactors, MapsAxisLimitsOntoTheMarginLines)
{
    const PanelRect panel{.left = 10, .top = 20, .width = 500, .height = 400};
    const TAxis axisX{.min = 0, .max = 8};
    const TAxis axisY{.min = -1, .max = 1};
    const Transformation t = screenFactors(panel, stMargin{}, axisX, axisY);
    EXPECT_EQ(t.pixelX(0), 60);
    EXPECT_EQ(t.pixelX(8), 460);
    EXPECT_EQ(t.pixelY(1), 70);
    EXPECT_EQ(t.pixelY(-1), 370);
    EXPECT_EQ(t.pixelX(0.019), 60);  // 60.95 truncated
    EXPECT_EQ(t.pixelX(-1.23), -1);  // −1.5 truncated toward zero, not down
    EXPECT_DOUBLE_EQ(t.valueX(t.pixelX(4)), 4);
    EXPECT_DOUBLE_EQ(t.valueY(t.pixelY(0.5)), 0.5);
}

TEST(ScreenFactors, FlatYAxisHasNoScale)
{
    const PanelRect panel{.left = 0, .top = 30, .width = 300, .height = 300};
    const Transformation t = screenFactors(panel, stMargin{}, TAxis{}, TAxis{.min = 2, .max = 2});
    EXPECT_DOUBLE_EQ(t.scaleY, 0);
    EXPECT_EQ(t.pixelY(123), 80);
}

TEST(ScreenFactors, PixelsOutOfAnyCanvasAreHeldAtTheLimit)
{
    const PanelRect panel{.left = 10, .top = 20, .width = 500, .height = 400};
    const Transformation t = screenFactors(panel, stMargin{}, TAxis{.min = 0, .max = 8}, TAxis{.min = -1, .max = 1});
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int x, y;
    } cases[] = {
        {1e308, kPixelLimit, -kPixelLimit},
        {-1e308, -kPixelLimit, kPixelLimit},
        {inf, kPixelLimit, -kPixelLimit},
        {-inf, -kPixelLimit, kPixelLimit},
        {std::nan(""), -kPixelLimit, -kPixelLimit},
        {1e6, kPixelLimit, -kPixelLimit},  // 5·10⁷ pixels right of the panel
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.pixelX(c.value), c.x) << c.value;
        EXPECT_EQ(t.pixelY(c.value), c.y) << c.value;
    }
}

TEST(FittedLeftMargin, KeepsTheMarginAsTheLeastAndWidensItToHoldLabelsAndTitle)
{
    const struct {
        int margin, widestLabel, titleHeight, panelWidth, fitted;
    } cases[] = {
        {90, 30, 12, 800, 90},    // room enough: the margin stays
        {60, 80, 12, 800, 103},   // 18 + 80 + 5
        {60, 80, 13, 800, 105},   // 1.5 × 13 = 19.5 rounds up to 20
        {60, 80, 0, 800, 85},     // no title: the labels alone
        {60, 500, 12, 800, 400},  // never past half the panel
        {60, 500, 12, 100, 60},   // nor below the margin itself
    };
    for (const auto& c : cases) {
        const int fitted = fittedLeftMargin(c.margin, c.widestLabel, c.titleHeight, c.panelWidth);
        EXPECT_EQ(fitted, c.fitted) << c.margin << " " << c.widestLabel << " " << c.titleHeight;
        if (fitted > c.margin && fitted < c.panelWidth / 2) {  // widened: the title starts at the edge
            EXPECT_EQ(yTitleLeft(fitted - c.widestLabel - kLabelGap, c.titleHeight), 0);
        }
    }
}

TEST(TickValues, StepFromTheMinimumPastRoundingAndNoneWithoutStep)
{
    EXPECT_EQ(tickValues(TAxis{.min = 0, .max = 10, .step = 1.25}).size(), 9u);
    EXPECT_TRUE(tickValues(TAxis{.min = 1, .max = 7, .step = 0}).empty());
    const std::vector<double> ticks = tickValues(TAxis{.min = -0.3, .max = 0.3, .step = 0.1});
    ASSERT_EQ(ticks.size(), 7u);
    EXPECT_NE(ticks[3], 0.0);  // accumulated steps miss zero
    EXPECT_EQ(tickLabel(ticks[3], 0.1, FloatFormat{}), "0");
}

TEST(TickValues, AFixedStepTooSmallToDrawGivesNoTicks)
{
    // Steps an axis dialog accepts but no painting could finish.
    EXPECT_TRUE(tickValues(TAxis{.min = 0, .max = 100, .step = 1e-9}).empty());
    EXPECT_TRUE(tickValues(TAxis{.min = 1e10, .max = 1e10 + 1, .step = 1e-10}).empty());
    EXPECT_EQ(tickValues(TAxis{.min = 0, .max = 1, .step = 1e-4}).size(), 10001u);
}

TEST(TickLabel, WithinHalfAStepOfZeroReadsZero)
{
    EXPECT_EQ(tickLabel(-1.1e-17, 0.1, FloatFormat{}), "0");
    EXPECT_EQ(tickLabel(0.04, 0.1, FloatFormat{}), "0");
    EXPECT_EQ(tickLabel(0.05, 0.1, FloatFormat{}), "0.05");
    EXPECT_EQ(tickLabel(-0.2, 0.1, FloatFormat{}), "-0.2");
}

TEST(FormatGeneral, FixedUpToPrecisionDigitsThenScientific)
{
    struct Case {
        double value;
        FloatFormat format;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1234, {4, 4}, "1234"},
        {100, {4, 4}, "100"},
        {-7.25, {4, 4}, "-7.25"},
        {2.5, {4, 4}, "2.5"},
        {1.23456, {4, 4}, "1.235"},
        {0.000123456, {4, 4}, "0.0001235"},
        {0.00001, {4, 4}, "0.00001"},
        {12345.6, {4, 4}, "1.235E0004"},
        {9999.6, {4, 4}, "1E0004"},  // rounds up to a fifth digit
        {-0.000001, {4, 4}, "-1E-0006"},
        {1.5e-7, {3, 3}, "1.5E-007"},
        {123456, {5, 5}, "1.2346E00005"},
        {2.5e123, {4, 2}, "2.5E123"},  // the exponent is never cut
        {0, {4, 4}, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value, c.format), c.text) << c.value;
}

class Clipping : public testing::Test {
protected:
    // Fixed limits 2 … 4 in x, 0 … 10 in y.
    const stFrame frame = axisFrame(TAxis{.min = 2, .max = 4}, TAxis{.min = 0, .max = 10});

    void expectClip(DataPoint a, DataPoint b, DataPoint from, DataPoint to)
    {
        const auto drawn = clipSegment(a, b, frame);
        ASSERT_TRUE(drawn.has_value());
        EXPECT_DOUBLE_EQ(drawn->first.x, from.x);
        EXPECT_DOUBLE_EQ(drawn->first.y, from.y);
        EXPECT_DOUBLE_EQ(drawn->second.x, to.x);
        EXPECT_DOUBLE_EQ(drawn->second.y, to.y);
    }
};

TEST_F(Clipping, KeepsTheInsidePartOfASegmentWithOneEndInside)
{
    expectClip({2.5, 1}, {3.5, 2}, {2.5, 1}, {3.5, 2});  // both inside
    expectClip({3, 5}, {5, 5}, {3, 5}, {4, 5});          // horizontal, out through x max
    expectClip({1, 5}, {3, 5}, {2, 5}, {3, 5});          // comes in through x min
    expectClip({3, 5}, {3, -5}, {3, 5}, {3, 0});         // vertical, out through y min
    expectClip({3, 5}, {3.5, 15}, {3, 5}, {3.25, 10});   // past x max only beyond y max: top edge
    expectClip({5, -15}, {3, 5}, {3.5, 0}, {3, 5});      // comes in through y min
}

TEST_F(Clipping, ASegmentWithBothEndsOutsideIsNotDrawn)
{
    EXPECT_FALSE(clipSegment({5, 5}, {6, 6}, frame).has_value());
    // Even one that passes through the frame.
    EXPECT_FALSE(clipSegment({1, 5}, {5, 5}, frame).has_value());
}

TEST_F(Clipping, CrossPointThroughACornerOrTheSecondBorder)
{
    // Leaves exactly through the corner (4, 10).
    const DataPoint corner = findCrossPoint({3, 5}, {5, 15}, frame);
    EXPECT_DOUBLE_EQ(corner.x, 4);
    EXPECT_DOUBLE_EQ(corner.y, 10);
    // Crosses the line y = 0 before x = 2: the bottom edge, not the side.
    const DataPoint bottom = findCrossPoint({3, 2}, {1, -6}, frame);
    EXPECT_DOUBLE_EQ(bottom.x, 2.5);
    EXPECT_DOUBLE_EQ(bottom.y, 0);
}

}  // namespace
}  // namespace grainex
