#include "fitting/weighted_residuals.h"

#include <algorithm>
#include <cmath>

namespace grainex {

WeightedResiduals::WeightedResiduals(FitModel& model, std::span<const double> x, std::span<const double> y,
                                     std::span<const double> weights)
    : model_(model), x_(x), y_(y), sqrtWeights_(weights.size()), ascending_(std::ranges::is_sorted(x)),
      base_(model.functionCount()), moved_(model.functionCount()), isMoved_(model.functionCount(), 0), sums_(x.size())
{
    std::ranges::transform(weights, sqrtWeights_.begin(), [](double w) { return std::sqrt(w); });
}

PointRange WeightedResiduals::hull(PointRange a, PointRange b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

PointRange WeightedResiduals::pointsOf(const clFunction& function) const
{
    if (!ascending_)
        return {0, x_.size()};
    return supportPoints(function.support(), x_);
}

void WeightedResiduals::evaluateFunction(std::size_t f, FunctionValues& out) const
{
    const clFunction& function = model_.function(f);
    out.range = pointsOf(function);
    out.values.resize(out.range.last - out.range.first);
    for (std::size_t i = out.range.first; i < out.range.last; ++i)
        out.values[i - out.range.first] = function(x_[i]);
}

void WeightedResiduals::sumOn(PointRange range)
{
    std::fill(sums_.begin() + static_cast<std::ptrdiff_t>(range.first),
              sums_.begin() + static_cast<std::ptrdiff_t>(range.last), 0.0);
    for (std::size_t f = 0; f < base_.size(); ++f) {
        const FunctionValues& function = isMoved_[f] ? moved_[f] : base_[f];
        const std::size_t first = std::max(range.first, function.range.first);
        const std::size_t last = std::min(range.last, function.range.last);
        for (std::size_t i = first; i < last; ++i)
            sums_[i] += function.values[i - function.range.first];
    }
}

bool WeightedResiduals::weightedResidual(std::size_t i, double& residual) const
{
    const double r = sums_[i] - y_[i];
    residual = r * sqrtWeights_[i];
    return std::isfinite(r);
}

bool WeightedResiduals::evaluate(std::span<const double> params, std::span<double> residuals)
{
    model_.setParams(params);
    for (std::size_t f = 0; f < base_.size(); ++f)
        evaluateFunction(f, base_[f]);
    sumOn({0, x_.size()});
    for (std::size_t i = 0; i < x_.size(); ++i)
        if (!weightedResidual(i, residuals[i]))
            return false;
    return true;
}

bool WeightedResiduals::addColumn(std::size_t j, double step, std::span<const double> params, std::span<double> matrix,
                                  std::size_t rowStride)
{
    double h = step * std::fabs(params[j]);
    if (h == 0.0)
        h = step;
    movedParams_[j] = params[j] + h;
    model_.setParams(movedParams_);
    movedParams_[j] = params[j];

    // Outside the points the moved functions reach, before or after the
    // move, the model and its residuals are those at params: 0 in the column.
    PointRange changed;
    for (const std::size_t f : model_.functionsOf(j)) {
        evaluateFunction(f, moved_[f]);
        isMoved_[f] = 1;
        changed = hull(hull(changed, base_[f].range), moved_[f].range);
    }
    sumOn(changed);
    bool finite = true;
    const double inverseStep = 1.0 / h;
    for (std::size_t i = changed.first; finite && i < changed.last; ++i) {
        double residual = 0.0;
        finite = weightedResidual(i, residual);
        matrix[i * rowStride + j] = (residual - baseResiduals_[i]) * inverseStep;
    }
    for (const std::size_t f : model_.functionsOf(j))
        isMoved_[f] = 0;
    return finite;
}

bool WeightedResiduals::jacobian(std::span<const double> params, double step, std::span<double> matrix,
                                 std::size_t rowStride)
{
    std::ranges::fill(matrix, 0.0);
    baseResiduals_.resize(x_.size());
    bool finite = evaluate(params, baseResiduals_);
    movedParams_.assign(params.begin(), params.end());
    for (std::size_t j = 0; finite && j < params.size(); ++j)
        finite = addColumn(j, step, params, matrix, rowStride);
    model_.setParams(params);
    return finite;
}

}  // namespace grainex
