/*
 * Checks the curves that are drawn from a list of fit functions: the x grid, the sums, the peak
 * marks, the δ(r) points, the error curve and the baseline estimate, then the plans that put them
 * into diagrams. The helpers build lists with the peaks first and the baseline last, because the
 * calls that are told of a baseline treat the last function as that baseline. One test compares
 * sumOfFunctions with a plain evaluation of every function at every point; later tests then use
 * sumOfFunctions for their own expected values. Most refusals are checked for their message, and
 * some also for leaving the output as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fitting/envelope_functions.h"
#include "fitting/fit_diagram.h"
#include "fitting/function_factory.h"

using namespace grainex;
using V = std::vector<double>;

namespace {

// An RDH peak of height d at distance e, scale a, width c, in a grain of D = 20.
std::unique_ptr<clFunction> rdhPeak(double e, double a = 1.0, double b = 1.0, double c = 0.0537)
{
    // The fourth value is the height d and the fifth the distance e; the last, 10, is half the
    // grain's diameter.
    auto peak = funcPolyGauss14v();
    peak->config(0, V{a, b, c, 2.0, e, 0.003, 0, 0, 0.01, -2e-4, 0, 0, 0, 10.0});
    return peak;
}

std::unique_ptr<clFunction> poly7Baseline()
{
    // The baseline takes the same 14 places as a peak. Apart from its own first value only the
    // ninth and the last, the half diameter, are set.
    auto baseline = funcBaseLine14v();
    baseline->config(0, V{1e-3, 0, 0, 0, 0, 0, 0, 0, 1e-2, 0, 0, 0, 0, 10.0});
    return baseline;
}

// Peaks at 1, 1.3, … and the Poly 7 baseline last.
FitFunctionList rdhModel(std::size_t peaks)
{
    // The list has peaks + 1 entries, so the baseline's index equals the number of peaks:
    // rdhModel(3) has its peaks at 0 to 2 and the baseline at 3.
    FitFunctionList functions;
    for (std::size_t p = 0; p < peaks; ++p)
        functions.push_back(rdhPeak(1.0 + 0.3 * static_cast<double>(p)));
    functions.push_back(poly7Baseline());
    return functions;
}

// A peak that counts its evaluations, not 0 on [2, 3] only.
class CountingPeak : public clFunction {
public:
    CountingPeak() : clFunction(1, "counting") {}
    double operator()(double x) const override
    {
        ++evaluations;
        return x >= 2.0 && x <= 3.0 ? 1.0 : 0.0;
    }
    // The interval is the same as the one in operator(). It must cover every x with a value other
    // than 0, or leaving out the points beyond it would change the sums.
    Support support() const override { return {2.0, 3.0}; }
    // Mutable because operator() is const and still has to count.
    mutable int evaluations = 0;
};

// Every function at every point, added in list order.
V everywhere(const FitFunctionList& functions, std::size_t first, std::size_t last, const V& x)
{
    // The order of the additions is part of the expected result: floating-point sums round at each
    // step, so another order could differ in the last bit. The function at index last is not
    // included.
    V sums(x.size(), 0.0);
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t f = first; f < last; ++f)
            sums[i] += (*functions[f])(x[i]);
    return sums;
}

V grid(double from, double to, std::size_t n)
{
    // Needs n of at least 2, since n − 1 is the divisor. Each point is computed from its index, so
    // rounding does not build up: grid(0, 8, 17) has the step 8 / 16 = 0.5.
    V x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = from + (to - from) * static_cast<double>(i) / static_cast<double>(n - 1);
    return x;
}

// Measured points over 0 … 8 (step 0.5): y = 1 + x.
struct Measured {
    // x is declared before y and filled by its initialiser, so the constructor's body can already
    // read it. The last point is x = 8, y = 9.
    V x = grid(0.0, 8.0, 17);
    V y;
    Measured()
    {
        for (const double v : x)
            y.push_back(1.0 + v);
    }
};

}  // namespace

TEST(DiagramGrid, TakesPpuTimesTheRangeCutToWholePointsAndRefusesFewerThanTwoOrOverTenMillion)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The product of points per unit and range is cut, not rounded: 3 · 0.9 = 2.7 gives 2 points,
    // while 1 · 1.5 gives 1 and is refused. Exactly ten million points still pass. An empty or
    // reversed range, a NaN end and 0 points per unit are refused too.
    const struct {
        int ppu;
        double from, to;
        std::size_t points;  // 0: refused
    } cases[] = {
        {51, 0.0, 10.0, 510}, {1, 0.0, 2.0, 2},  {3, 1.0, 1.9, 2},           {1, 0.0, 1.5, 0},    {10, 5.0, 5.0, 0},
        {10, 5.0, 1.0, 0},    {10, 0.0, nan, 0}, {1000, 0.0, 1e4, 10000000}, {1000, 0.0, 1e5, 0}, {0, 0.0, 10.0, 0},
    };
    for (const auto& c : cases) {
        // The 42 is a marker that shows whether a refused call has touched the grid.
        V x{42.0};
        std::string error;
        const bool made = diagramGrid(c.ppu, c.from, c.to, x, error);
        SCOPED_TRACE(std::to_string(c.ppu) + " " + std::to_string(c.from) + " " + std::to_string(c.to));
        ASSERT_EQ(made, c.points != 0) << error;
        if (!made) {
            EXPECT_NE(error.find("from 2 to 1e+07 points"), std::string::npos) << error;
            EXPECT_EQ(x, V{42.0});
            continue;
        }
        ASSERT_EQ(x.size(), c.points);
        EXPECT_EQ(x.front(), c.from);
        // Both ends belong to the grid, so n points have n − 1 steps between them: 510 points over
        // 0 … 10 lie 10 / 509 apart, not 1 / 51. Adding the step again and again gathers rounding
        // errors, which is why the last point gets a tolerance and the first two do not.
        const double step = (c.to - c.from) / static_cast<double>(c.points - 1);
        EXPECT_EQ(x[1], c.from + step);  // successive additions
        EXPECT_NEAR(x.back(), c.to, 1e-6 * std::fabs(c.to));
    }
}

// Evaluating each function on its support only, the peaks in their own loop,
// changes no bit of the sums, also where x is not ascending (every point is
// then evaluated) and beyond the grain's diameter.
TEST(SumOfFunctions, EqualsEveryFunctionAtEveryPointToTheLastBit)
{
    FitFunctionList functions = rdhModel(25);
    functions.insert(functions.begin(), rdhPeak(19.95));  // cut off by the grain's diameter 20
    for (const double r : {2.05, 5.3}) {                  // the constant-area form among them
        auto peak = funcPolyGaussCA14v();
        peak->config(0, V{1.5, 1.01, 0.0611, 3.0, r, 0.002, 0, 0, 0.02, 0, 0, 0, 0, 10.0});
        // Inserting near the front puts the constant-area peaks between the others, so the run of
        // peaks has mixed types, and it keeps the baseline last.
        functions.insert(functions.begin() + 3, std::move(peak));
    }
    prepareFunctions(functions);
    // The step is 0.005 and the grid ends at 24, past the diameter of 20, so it also covers points
    // where the grain has ended.
    V ascending = grid(0.0, 24.0, 4801);
    V shuffled = ascending;
    // One swap is enough to break the ascending order; the set of points stays the same.
    std::swap(shuffled[3], shuffled[2000]);
    for (const V& x : {ascending, shuffled}) {
        // Vectors of double are compared with ==, so there is no tolerance. The second comparison
        // stops one function earlier and so leaves the baseline out.
        EXPECT_EQ(sumOfFunctions(functions, 0, functions.size(), x), everywhere(functions, 0, functions.size(), x));
        EXPECT_EQ(sumOfFunctions(functions, 0, functions.size() - 1, x),
                  everywhere(functions, 0, functions.size() - 1, x));
    }
}

TEST(SumOfFunctions, EvaluatesAPeakOnlyOnItsSupport)
{
    FitFunctionList functions;
    functions.push_back(std::make_unique<CountingPeak>());
    // The list keeps ownership and is not changed afterwards, so the reference stays valid. The
    // cast holds because the only entry was just made as a CountingPeak.
    const auto& peak = static_cast<const CountingPeak&>(*functions[0]);
    const V sums = sumOfFunctions(functions, 0, 1, grid(0.0, 10.0, 101));
    // The step is 0.1, and both ends of the support count. Index 25 is x = 2.5, inside it, and
    // index 40 is x = 4, outside.
    EXPECT_EQ(peak.evaluations, 11);  // x = 2.0, 2.1, … 3.0
    EXPECT_EQ(sums[25], 1.0);
    EXPECT_EQ(sums[40], 0.0);
}

TEST(FitDiagramPoints, PeakPositionsAndDeltaRLeaveTheBaselineOut)
{
    FitFunctionList functions;
    functions.push_back(rdhPeak(3.0, 2.0, 1.02));
    functions.push_back(rdhPeak(4.0, -1.0, 0.98));
    functions.push_back(poly7Baseline());
    // The smallest positive normal double. A mark's height shows only the sign of the peak's
    // scale, not its size: 2.0 gives +mark and −1.0 gives −mark.
    const double mark = std::numeric_limits<double>::min();

    const XyCurve marks = peakPositions(functions, true);
    EXPECT_EQ(marks.x, (V{1.02 * 3.0, 0.98 * 4.0}));
    EXPECT_EQ(marks.y, (V{mark, -mark}));
    // Told that there is no baseline, the call takes the last function for a peak as well, hence
    // three points.
    EXPECT_EQ(peakPositions(functions, false).x.size(), 3u);

    // (r, −d) with d = correction + 1 − b.
    const XyCurve delta = deltaRPoints(functions, true, 0.01);
    EXPECT_EQ(delta.x, (V{3.0, 4.0}));
    ASSERT_EQ(delta.y.size(), 2u);
    // With b = 1.02 the formula gives d = 0.01 + 1 − 1.02 = −0.01, so y is about +0.01. The
    // tolerance allows for the terms being added in another order.
    EXPECT_NEAR(delta.y[0], 1.02 - 1.0 - 0.01, 1e-15);
    EXPECT_NEAR(delta.y[1], 0.98 - 1.0 - 0.01, 1e-15);

    FitFunctionList baselineOnly;
    baselineOnly.push_back(poly7Baseline());
    EXPECT_TRUE(peakPositions(baselineOnly, true).x.empty());
    EXPECT_TRUE(deltaRPoints(baselineOnly, true, 0.0).x.empty());
}

// The error curve covers every measured point, the original data only
// from ≤ x < to; the curves go where the options say.
TEST(FitDiagram, ComposesTheCurvesTheOptionsAskFor)
{
    const Measured data;
    const FitFunctionList functions = rdhModel(3);
    FitDiagramOptions options;
    options.pointsPerUnit = 10;
    options.from = 1.0;
    options.to = 3.0;
    options.withBaseline = true;
    options.addBaseline = true;
    options.addPeakPositions = true;
    options.addOriginalData = true;
    options.plotErrorCurve = true;

    // A subplot adds a second row and puts the error curve there. A separate window keeps one row
    // and only marks the curve. With neither, the error curve shares row 1 with the others.
    const struct {
        const char* name;
        bool subplot, separate;
        int rows, errorRow;
        bool errorSeparate;
    } cases[] = {
        {"subplot", true, false, 2, 2, false},
        {"separate window", false, true, 1, 1, true},
        {"same graph", false, false, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.subplot = c.subplot;
        options.separateWindow = c.separate;
        FitDiagramPlan plan;
        std::string error;
        // The diagram counter 7 goes into the titles and rises by one. The colour counter starts
        // at 6 and rises by two, so the error curve, drawn after the baseline, gets colour 7.
        ASSERT_TRUE(fitDiagram(functions, data.x, data.y, options, 7, 6, "memo\r\n", plan, error)) << error;
        EXPECT_EQ(plan.caption, "fit diagram: 7");
        EXPECT_EQ(plan.logText, "memo\r\n");
        EXPECT_EQ(plan.diagramCounterAfter, 8u);
        EXPECT_EQ(plan.colourCounterAfter, 8u);  // the baseline's and the error curve's
        EXPECT_EQ(plan.rows, c.rows);
        // The checks below go by position: model, baseline, peak positions, original data, error
        // curve. The assertion stops the test before a shorter list could be indexed.
        ASSERT_EQ(plan.curves.size(), 5u);

        const auto& model = plan.curves[0];
        EXPECT_EQ(model.series.title, "fit diagram: 7");
        EXPECT_EQ(model.series.color, 0x0000FFu);
        // 10 points per unit over 1 … 3 make 20 points.
        EXPECT_EQ(model.series.x.size(), 20u);
        EXPECT_EQ(model.series.y, sumOfFunctions(functions, 0, 4, model.series.x));
        EXPECT_EQ(plan.curves[1].series.title, "baseline");
        EXPECT_EQ(plan.curves[1].series.y, sumOfFunctions(functions, 3, 4, model.series.x));
        EXPECT_EQ(plan.curves[2].series.style, dsRodOnAxisX);
        EXPECT_EQ(plan.curves[2].series.x.size(), 3u);

        const auto& original = plan.curves[3];
        EXPECT_EQ(original.series.title, "orig. data points: 7");
        // The measured point at x = 3 equals the upper end and is left out.
        EXPECT_EQ(original.series.x, (V{1.0, 1.5, 2.0, 2.5}));

        const auto& errorCurve = plan.curves[4];
        EXPECT_EQ(errorCurve.series.title, "error curve, original-fit ");
        EXPECT_EQ(errorCurve.graphTitle, "error curve, original-fit ");
        EXPECT_EQ(errorCurve.axisYTitle, " error:");
        EXPECT_EQ(errorCurve.series.color, fitCurveColour(7));
        EXPECT_EQ(errorCurve.row, c.errorRow);
        EXPECT_EQ(errorCurve.separateWindow, c.errorSeparate);
        EXPECT_EQ(errorCurve.series.x, data.x);
        EXPECT_EQ(plan.errorCurve.x, data.x);
        // x = 8 lies far beyond the fit's upper end of 3; the error there is still the measured 9
        // less the model's value.
        const V model8 = sumOfFunctions(functions, 0, 4, V{8.0});
        EXPECT_EQ(plan.errorCurve.y.back(), 9.0 - model8[0]);
    }

    // Without measured points there is neither original data nor an error curve.
    FitDiagramPlan plan;
    std::string error;
    ASSERT_TRUE(fitDiagram(functions, {}, {}, options, 0, 0, {}, plan, error));
    // The options still ask for the original data and the error curve, so only the missing points
    // can have removed them.
    EXPECT_EQ(plan.curves.size(), 3u);
    EXPECT_TRUE(plan.errorCurve.x.empty());
    EXPECT_EQ(plan.rows, 1);

    options.to = 1.05;  // half a grid point
    EXPECT_FALSE(fitDiagram(functions, data.x, data.y, options, 0, 0, {}, plan, error));
}

TEST(BaselineEstimate, IsTheDataLessThePeaksInTheRangeOrAMessage)
{
    const Measured data;
    const FitFunctionList functions = rdhModel(2);
    XyCurve curve;
    std::string error;
    ASSERT_TRUE(baselineEstimate(functions, true, data.x, data.y, 1.0, 2.0, curve, error)) << error;
    // The measured point at x = 2 is the excluded upper end. The two that remain have y = 2 and
    // 2.5, which the expected values below start from.
    EXPECT_EQ(curve.x, (V{1.0, 1.5}));
    // Functions 0 and 1 are the peaks; the baseline at index 2 stays out, since it is what the
    // estimate is to show.
    const V peaks = sumOfFunctions(functions, 0, 2, curve.x);
    EXPECT_EQ(curve.y, (V{2.0 - peaks[0], 2.5 - peaks[1]}));

    // Each row breaks one condition only. The range 1.1 … 1.4 falls between the measured points at
    // 1 and 1.5, so there are data, but none inside.
    const struct {
        const char* name;
        bool withBaseline;
        V x, y;
        double from, to;
        const char* message;
    } refusals[] = {
        {"no baseline", false, data.x, data.y, 1.0, 2.0, kNoBaselineMessage},
        {"no data", true, {}, {}, 1.0, 2.0, kNoMeasuredPointsMessage},
        {"no point in range", true, data.x, data.y, 1.1, 1.4, kNoBaselinePointMessage},
    };
    for (const auto& c : refusals) {
        // Filled beforehand, to show that a refusal leaves the caller's curve alone.
        XyCurve kept{{5.0}, {6.0}};
        EXPECT_FALSE(baselineEstimate(functions, c.withBaseline, c.x, c.y, c.from, c.to, kept, error)) << c.name;
        EXPECT_EQ(error, c.message) << c.name;
        EXPECT_EQ(kept.x, V{5.0}) << c.name;
    }
}

TEST(ErrorCurve, WithoutMeasuredPointsIsAMessage)
{
    const FitFunctionList functions = rdhModel(1);
    XyCurve curve;
    std::string error;
    EXPECT_FALSE(errorCurve(functions, {}, {}, curve, error));
    EXPECT_EQ(error, kNoMeasuredPointsMessage);
}

TEST(FitWindowDiagrams, DeltaRBaselineAndExperimentDiagrams)
{
    const Measured data;
    FitFunctionList functions;
    functions.push_back(rdhPeak(3.0, 1.0, 1.02));
    functions.push_back(poly7Baseline());

    const ResultDiagram delta = deltaRDiagram(functions, true, 0.0, "starting parameters:\r\n", "/data/exp.dat", 4);
    // The baseline gives no point, and the peak is placed at its distance e, not at 1.02 · 3.
    EXPECT_EQ(delta.series.x, V{3.0});
    EXPECT_EQ(delta.series.color, 0xFF00FFu);
    EXPECT_EQ(delta.series.title, "Δr/r 4");
    EXPECT_EQ(delta.counterAfter, 5u);
    EXPECT_EQ(delta.margin.left, 80);
    // The log text is the parameter text passed in, followed by the path of the experiment file.
    EXPECT_EQ(delta.logText, "starting parameters:\r\n* experiment file: \r\n/data/exp.dat\r\n.....");

    ResultDiagram baseline;
    std::string error;
    ASSERT_TRUE(baselineDiagram(functions, true, data.x, data.y, 0.0, 8.0, 9, baseline, error)) << error;
    EXPECT_EQ(baseline.series.color, fitCurveColour(9));
    EXPECT_EQ(baseline.series.title, "baseline ");
    EXPECT_EQ(baseline.axisYTitle, "baseline(x)");
    EXPECT_EQ(baseline.series.x.size(), 16u);  // 8 itself is outside
    EXPECT_FALSE(baselineDiagram(functions, false, data.x, data.y, 0.0, 8.0, 9, baseline, error));

    ResultDiagram experiment;
    ASSERT_TRUE(experimentDiagram(data.x, data.y, "/data/exp.dat", experiment, error));
    EXPECT_EQ(experiment.series.x, data.x);
    EXPECT_EQ(experiment.graphTitle, "data from file: /data/exp.dat");
    EXPECT_FALSE(experimentDiagram({}, {}, "/data/none.dat", experiment, error));
    EXPECT_EQ(error, kNoMeasuredPointsMessage);
}
