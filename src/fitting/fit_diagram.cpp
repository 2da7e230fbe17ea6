#include "fitting/fit_diagram.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/number_text.h"

namespace grainex {
namespace {

bool measured(std::span<const double> x, std::string& error)
{
    if (!x.empty())
        return true;
    error = kNoMeasuredPointsMessage;
    return false;
}

// A diagram of one curve with the fitting window's margins, x-axis title and
// tick format.
ResultDiagram oneCurve(XyCurve curve, TColor colour, std::string title, std::string graphTitle, std::string axisYTitle)
{
    ResultDiagram diagram;
    diagram.series = {std::move(curve.x), std::move(curve.y), dsLine, colour, 2, std::move(title)};
    diagram.graphTitle = std::move(graphTitle);
    diagram.axisXTitle = kFitAxisXTitle;
    diagram.axisYTitle = std::move(axisYTitle);
    diagram.margin = kFitMargin;
    diagram.tickFormat = kFitTickFormat;
    return diagram;
}

}  // namespace

bool diagramGrid(int pointsPerUnit, double from, double to, std::vector<double>& x, std::string& error)
{
    const double count = std::trunc(pointsPerUnit * (to - from));
    if (!(count >= 2.0) || count > kMaxDiagramPoints) {
        error = "The fit diagram needs from 2 to " + num6(kMaxDiagramPoints) +
                " points; points per unit × (to − from) = " + num6(pointsPerUnit * (to - from));
        return false;
    }
    const auto n = static_cast<std::size_t>(count);
    const double step = (to - from) / static_cast<double>(n - 1);
    x.resize(n);
    x[0] = from;
    for (std::size_t k = 1; k < n; ++k)
        x[k] = x[k - 1] + step;
    return true;
}

void prepareFunctions(const FitFunctionList& functions)
{
    for (const auto& function : functions)
        function->preCalc();
}

std::vector<double> sumOfFunctions(const FitFunctionList& functions, std::size_t first, std::size_t last,
                                   std::span<const double> x)
{
    std::vector<double> sums(x.size(), 0.0);
    const bool ascending = std::ranges::is_sorted(x);
    for (std::size_t f = first; f < last && f < functions.size(); ++f) {
        const clFunction& function = *functions[f];
        const PointRange points = ascending ? supportPoints(function.support(), x) : PointRange{0, x.size()};
        if (points.empty())
            continue;
        const std::size_t count = points.last - points.first;
        function.addValues(x.subspan(points.first, count), std::span(sums).subspan(points.first, count));
    }
    return sums;
}

std::size_t peakCount(const FitFunctionList& functions, bool withBaseline)
{
    return withBaseline && !functions.empty() ? functions.size() - 1 : functions.size();
}

XyCurve peakPositions(const FitFunctionList& functions, bool withBaseline)
{
    constexpr double mark = std::numeric_limits<double>::min();
    XyCurve curve;
    for (std::size_t f = 0; f < peakCount(functions, withBaseline); ++f) {
        const auto params = functions[f]->getParams();
        curve.x.push_back(params[prm::b] * params[prm::e]);
        curve.y.push_back(params[prm::a] >= 0.0 ? mark : -mark);
    }
    return curve;
}

XyCurve pointsInRange(std::span<const double> x, std::span<const double> y, double from, double to)
{
    XyCurve curve;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (from <= x[i] && x[i] < to) {
            curve.x.push_back(x[i]);
            curve.y.push_back(y[i]);
        }
    return curve;
}

bool errorCurve(const FitFunctionList& functions, std::span<const double> x, std::span<const double> y, XyCurve& curve,
                std::string& error)
{
    if (!measured(x, error))
        return false;
    prepareFunctions(functions);
    const auto model = sumOfFunctions(functions, 0, functions.size(), x);
    curve.x.assign(x.begin(), x.end());
    curve.y.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        curve.y[i] = y[i] - model[i];
    return true;
}

XyCurve deltaRPoints(const FitFunctionList& functions, bool withBaseline, double correction)
{
    XyCurve curve;
    for (std::size_t f = 0; f < peakCount(functions, withBaseline); ++f) {
        functions[f]->preCalc();
        const auto [r, d] = functions[f]->getDeltaR(correction);
        curve.x.push_back(r);
        curve.y.push_back(-d);
    }
    return curve;
}

bool baselineEstimate(const FitFunctionList& functions, bool withBaseline, std::span<const double> x,
                      std::span<const double> y, double from, double to, XyCurve& curve, std::string& error)
{
    if (!withBaseline || functions.empty()) {
        error = kNoBaselineMessage;
        return false;
    }
    if (!measured(x, error))
        return false;
    XyCurve inRange = pointsInRange(x, y, from, to);
    if (inRange.x.empty()) {
        error = kNoBaselinePointMessage;
        return false;
    }
    prepareFunctions(functions);
    const auto peaks = sumOfFunctions(functions, 0, functions.size() - 1, inRange.x);
    for (std::size_t i = 0; i < inRange.y.size(); ++i)
        inRange.y[i] -= peaks[i];
    curve = std::move(inRange);
    return true;
}

bool fitDiagram(const FitFunctionList& functions, std::span<const double> x, std::span<const double> y,
                const FitDiagramOptions& options, std::uint64_t diagramCounter, std::uint64_t colourCounter,
                std::string_view parameterText, FitDiagramPlan& plan, std::string& error)
{
    FitDiagramPlan made;
    made.logText = parameterText;
    std::vector<double> grid;
    if (!functions.empty() && !diagramGrid(options.pointsPerUnit, options.from, options.to, grid, error))
        return false;
    const std::string number = std::to_string(diagramCounter);
    made.caption = "fit diagram: " + number;
    made.diagramCounterAfter = diagramCounter + 1;
    made.colourCounterAfter = colourCounter;
    if (functions.empty()) {
        plan = std::move(made);
        return true;
    }
    const bool original = options.addOriginalData && !x.empty();
    const bool withErrorCurve = original && options.plotErrorCurve;
    made.rows = withErrorCurve && options.subplot ? 2 : 1;

    prepareFunctions(functions);
    const auto add = [&made](XyCurve curve, diagramStyle style, TColor colour, unsigned pen, std::string title,
                             std::string axisY = {}) -> FitDiagramCurve& {
        made.curves.push_back({{std::move(curve.x), std::move(curve.y), style, colour, pen, std::move(title)},
                               1,
                               std::move(axisY),
                               {},
                               false});
        return made.curves.back();
    };
    add({grid, sumOfFunctions(functions, 0, functions.size(), grid)}, dsLine, 0x0000FF, 2, made.caption, "y");
    if (options.addBaseline && options.withBaseline) {
        add({grid, sumOfFunctions(functions, functions.size() - 1, functions.size(), grid)}, dsLine, 0xFF0000, 2,
            "baseline");
        ++made.colourCounterAfter;
    }
    if (options.addPeakPositions)
        add(peakPositions(functions, options.withBaseline), dsRodOnAxisX, clBlack, 1, "peak positions");
    if (original) {
        add(pointsInRange(x, y, options.from, options.to), dsLine, 0x008000, 1, "orig. data points: " + number);
        if (withErrorCurve) {
            errorCurve(functions, x, y, made.errorCurve, error);
            FitDiagramCurve& curve = add(made.errorCurve, dsLine, fitCurveColour(made.colourCounterAfter++), 2,
                                         "error curve, original-fit ", " error:");
            curve.graphTitle = curve.series.title;
            curve.row = options.subplot ? 2 : 1;
            curve.separateWindow = !options.subplot && options.separateWindow;
        }
    }
    plan = std::move(made);
    return true;
}

ResultDiagram deltaRDiagram(const FitFunctionList& functions, bool withBaseline, double correction,
                            std::string_view parameterText, std::string_view experimentPath,
                            std::uint64_t diagramCounter)
{
    ResultDiagram diagram = oneCurve(deltaRPoints(functions, withBaseline, correction), 0xFF00FF,
                                     "Δr/r " + std::to_string(diagramCounter), "Δr/r", "Δr/r");
    diagram.margin = {80, 50, 50, 50};
    diagram.logText =
        std::string(parameterText) + "* experiment file: \r\n" + std::string(experimentPath) + "\r\n.....";
    diagram.counterAfter = diagramCounter + 1;
    return diagram;
}

bool baselineDiagram(const FitFunctionList& functions, bool withBaseline, std::span<const double> x,
                     std::span<const double> y, double from, double to, std::uint64_t colourCounter,
                     ResultDiagram& diagram, std::string& error)
{
    XyCurve curve;
    if (!baselineEstimate(functions, withBaseline, x, y, from, to, curve, error))
        return false;
    diagram = oneCurve(std::move(curve), fitCurveColour(colourCounter), "baseline ", "baseline ", "baseline(x)");
    return true;
}

bool experimentDiagram(std::span<const double> x, std::span<const double> y, std::string_view path,
                       ResultDiagram& diagram, std::string& error)
{
    if (!measured(x, error))
        return false;
    diagram = oneCurve({{x.begin(), x.end()}, {y.begin(), y.end()}}, 0xFF0000, "experiment data",
                       "data from file: " + std::string(path), "G(r)");
    return true;
}

}  // namespace grainex
