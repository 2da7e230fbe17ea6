#include "plot/diagram_ops.h"

#include <algorithm>
#include <cmath>

#include "plot/smoothing.h"

namespace grainex {

bool crosscor(std::span<const double> signal, std::span<const double> reference, std::vector<double>& out)
{
    const std::size_t n = signal.size();
    const std::size_t m = reference.size();
    if (n + m < 2)
        return false;
    out.assign(n + m - 1, 0.0);
    for (std::size_t j = 0; j < m; ++j)
        for (std::size_t k = 0; k < n; ++k)
            out[k + m - 1 - j] += reference[j] * signal[k];
    return true;
}

SeriesPoints correlationSeries(std::span<const double> signal, std::span<const double> reference)
{
    SeriesPoints series;
    if (!crosscor(signal, reference, series.y))
        return series;
    const double length = static_cast<double>(series.y.size());
    series.x.resize(series.y.size());
    for (std::size_t i = 0; i < series.y.size(); ++i) {
        series.x[i] = static_cast<double>(i);
        series.y[i] /= length;
    }
    return series;
}

double normDivisor(std::span<const double> y)
{
    if (y.empty())
        return 1.0;
    const auto [low, high] = std::minmax_element(y.begin(), y.end());
    const double e = std::max(std::fabs(*low), std::fabs(*high));
    return e == 0.0 ? 1.0 : e;
}

std::vector<double> normed(std::span<const double> y)
{
    const double e = normDivisor(y);
    std::vector<double> out(y.begin(), y.end());
    for (double& v : out)
        v /= e;
    return out;
}

std::vector<double> transformed(std::span<const double> y, ValueTransform transform)
{
    std::vector<double> out(y.size());
    std::transform(y.begin(), y.end(), out.begin(), transform);
    return out;
}

std::vector<double> dividedByAbscissa(std::span<const double> x, std::span<const double> y)
{
    std::vector<double> out(std::min(x.size(), y.size()));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = x[i] == 0.0 ? 0.0 : y[i] / x[i];
    return out;
}

FilteredSeries filteredSeries(std::span<const double> x, std::span<const double> y, std::span<const double> kernel,
                              int halfWidth)
{
    FilteredSeries result;
    const std::size_t n = std::min(x.size(), y.size());
    const std::size_t shift = static_cast<std::size_t>(std::max(halfWidth, 0));
    std::vector<double> conv;
    if (n <= shift || !filtconv(y.first(n), kernel, conv))
        return result;
    const std::size_t kept = n - shift;
    float residualSum = 0;
    result.points.x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(kept));
    result.points.y.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const double smoothed = conv[shift + i];
        result.points.y[i] = smoothed;
        const double residual = smoothed - y[i];
        residualSum += static_cast<float>(residual * residual);
    }
    result.stdError = std::sqrt(residualSum) / static_cast<float>(kept);
    return result;
}

std::optional<std::string> filterRefusal(int halfWidth, std::span<const std::size_t> pointCounts)
{
    if (halfWidth < 0)
        return "The half-width N of the kernel must be 0 or more (kernel size=2N+1)";
    for (std::size_t n : pointCounts)
        if (n <= static_cast<std::size_t>(halfWidth))
            return "A diagram of " + std::to_string(n) + " points is too short for N=" + std::to_string(halfWidth) +
                   ": filtering needs more than N points";
    return std::nullopt;
}

IndexRun insetRun(std::span<const double> x, double lo, double hi)
{
    IndexRun run;
    while (run.first < x.size() && !(x[run.first] >= lo))
        ++run.first;
    while (run.first + run.count < x.size() && x[run.first + run.count] < hi)
        ++run.count;
    return run;
}

void insertSeriesLike(Graph2D& graph, const std::vector<double>& x, const std::vector<double>& y,
                      const TSingleDiagram& like, const std::string& title)
{
    graph.insertData(x, y);
    graph.setDiagramStyle(like.style);
    graph.setPenWidth(like.penWidth);
    graph.setDiagramTitle(title);
    graph.setColor(like.color);
}

}  // namespace grainex
