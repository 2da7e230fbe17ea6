#pragma once
// The curves and points the fitting window draws from a list of fit functions
// (the result functions of a fit or the preview's start values): the model on
// a grid over the fitted range, the baseline, the peak positions, the
// measured points, the error curve, the δ(r) points and the data's own
// baseline estimate. When a baseline is part of the fit it is the last
// function of the list.
//
// Every function is evaluated only where it can differ from 0 (its support):
// a peak cut off a few widths from its centre reaches a few hundred of a
// hundred thousand grid points. The sums are those of evaluating every
// function everywhere, to the last bit: the terms left out are exactly 0 and
// each point adds its functions in list order.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fitting/fit_function.h"
#include "plot/diagram_description.h"

namespace grainex {

using FitFunctionList = std::vector<std::unique_ptr<clFunction>>;

struct XyCurve {
    std::vector<double> x;
    std::vector<double> y;
};

// The most points a fit diagram's grid may have.
inline constexpr double kMaxDiagramPoints = 1e7;

// The grid over from … to: N = ppu·(to − from) cut to a whole number, x₀ =
// from and each next x the one before plus (to − from)/(N − 1). False, with
// the reason, when N < 2 or N > kMaxDiagramPoints.
bool diagramGrid(int pointsPerUnit, double from, double to, std::vector<double>& x, std::string& error);

// Prepares every function for evaluation (preCalc).
void prepareFunctions(const FitFunctionList& functions);
// The sum of functions [first, last) of the list at each x, each function
// evaluated on its support only (where x is ascending; everywhere otherwise).
// The functions must be prepared.
std::vector<double> sumOfFunctions(const FitFunctionList& functions, std::size_t first, std::size_t last,
                                   std::span<const double> x);

// The peaks of the list: all functions but the last one when a baseline is
// part of the fit.
std::size_t peakCount(const FitFunctionList& functions, bool withBaseline);

// One mark per peak at its position b·e, just above the axis for a peak of
// scale a ≥ 0 and just below it otherwise (the smallest normal double).
XyCurve peakPositions(const FitFunctionList& functions, bool withBaseline);

// The measured points with from ≤ x < to.
XyCurve pointsInRange(std::span<const double> x, std::span<const double> y, double from, double to);

// y − model at every measured point, inside the range or not. False, with
// the reason, when there are no measured points.
bool errorCurve(const FitFunctionList& functions, std::span<const double> x, std::span<const double> y, XyCurve& curve,
                std::string& error);

// Per peak (r, −d) for (r, d) = getDeltaR(correction): the distance and its
// relative shift b − 1 − correction.
XyCurve deltaRPoints(const FitFunctionList& functions, bool withBaseline, double correction);

// "Show baseline": y minus the peaks at the measured points with from ≤ x <
// to, the data's own estimate of the baseline. False, with the reason, when
// no baseline is part of the fit, nothing is measured or no point lies in the
// range.
bool baselineEstimate(const FitFunctionList& functions, bool withBaseline, std::span<const double> x,
                      std::span<const double> y, double from, double to, XyCurve& curve, std::string& error);

// The colours of error and baseline curves, cycled by a counter (0x00BBGGRR):
// green, maroon, blue, red, olive, navy, purple, orange.
inline constexpr std::array<TColor, 8> kFitCurveColours = {0x008000, 0x000080, 0xFF0000, 0x0000FF,
                                                           0x008080, 0x800000, 0x800080, 0x0080FF};
inline TColor fitCurveColour(std::uint64_t counter)
{
    return kFitCurveColours[counter % kFitCurveColours.size()];
}

// The after-fit choices of the fitting window that shape its fit diagram.
struct FitDiagramOptions {
    int pointsPerUnit = 51;
    double from = 0.0;
    double to = 0.0;
    bool withBaseline = false;  // a baseline page is active: the last function is the baseline
    bool addBaseline = false;
    bool addPeakPositions = false;
    bool addOriginalData = false;  // with measured points only
    bool plotErrorCurve = false;   // with the original data only
    bool subplot = false;          // the error curve below the fit; else "separate window" decides
    bool separateWindow = false;
};

// A curve of the fit diagram in sub-graph (row, 1), or of the separate
// error-curve window.
struct FitDiagramCurve {
    DiagramSeries series;
    int row = 1;
    std::string axisYTitle;  // empty: the sub-graph's stays
    std::string graphTitle;  // empty: the sub-graph's stays
    bool separateWindow = false;
};

// What every diagram of the fitting window has unless it says otherwise.
inline constexpr const char* kFitAxisXTitle = "pair distance r[Å]";
inline constexpr stMargin kFitMargin{60, 60, 60, 60};
inline constexpr FloatFormat kFitTickFormat{3, 3};

struct FitDiagramPlan {
    std::string caption;  // "fit diagram: " and the diagram counter
    int rows = 1;         // divideGraph(rows, 1)
    std::string graphTitle = "fitting results";
    std::string axisXTitle = kFitAxisXTitle;
    stMargin margin = kFitMargin;
    FloatFormat tickFormat = kFitTickFormat;
    std::string logText;  // the parameter text of the fit or preview
    std::vector<FitDiagramCurve> curves;
    // The error curve over every measured point, which the window keeps for
    // "Save error curve"; empty when none was drawn.
    XyCurve errorCurve;
    std::uint64_t diagramCounterAfter = 0;
    std::uint64_t colourCounterAfter = 0;
};

// The fit diagram of the list: the model on the grid (red), the baseline
// (blue), the peak positions (black marks), the measured points in the range
// (green) and the error curve (a colour of the cycle). False, with the
// reason, when the grid is refused; no curves when the list is empty.
bool fitDiagram(const FitFunctionList& functions, std::span<const double> x, std::span<const double> y,
                const FitDiagramOptions& options, std::uint64_t diagramCounter, std::uint64_t colourCounter,
                std::string_view parameterText, FitDiagramPlan& plan, std::string& error);

// The δ(r) diagram: the δ(r) points in fuchsia, its log the parameter text
// and the experiment file. The window lists it in "Show diagram" with icon 2
// and the diagram counter then grows by one.
ResultDiagram deltaRDiagram(const FitFunctionList& functions, bool withBaseline, double correction,
                            std::string_view parameterText, std::string_view experimentPath,
                            std::uint64_t diagramCounter);

// The "Show baseline" diagram of the baselineEstimate in the colour of the
// counter (which then grows by one); not listed in "Show diagram".
bool baselineDiagram(const FitFunctionList& functions, bool withBaseline, std::span<const double> x,
                     std::span<const double> y, double from, double to, std::uint64_t colourCounter,
                     ResultDiagram& diagram, std::string& error);

// The measured data as read again from their file, in blue.
bool experimentDiagram(std::span<const double> x, std::span<const double> y, std::string_view path,
                       ResultDiagram& diagram, std::string& error);

// Messages of the refused diagrams and files.
inline constexpr const char* kNoBaselineMessage = "No baseline is part of the fit: there is no baseline to show";
inline constexpr const char* kNoMeasuredPointsMessage = "No experiment data are loaded";
inline constexpr const char* kNoBaselinePointMessage = "No experiment point lies in the fitted range";

}  // namespace grainex
