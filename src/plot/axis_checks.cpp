#include "plot/axis_checks.h"

#include <cmath>

#include "common/number_text.h"
#include "plot/graph_math.h"

namespace grainex {
namespace {

struct Limits {
    double min;
    double max;
};

// Both limits as numbers, the larger one second, a finite distance apart
// (limits near ±1e308 overflow the axis length).
std::optional<Limits> readLimits(std::string_view minText, std::string_view maxText)
{
    const auto min = parseNumber(minText);
    const auto max = parseNumber(maxText);
    if (!min || !max || !(*max - *min > 0) || !std::isfinite(*max - *min))
        return std::nullopt;
    return Limits{*min, *max};
}

}  // namespace

std::optional<AxisValues> checkAxisStep(std::string_view min, std::string_view max, std::string_view step)
{
    const auto limits = readLimits(min, max);
    const auto stepValue = parseNumber(step);
    if (!limits || !stepValue || !(*stepValue > 0 && *stepValue < limits->max - limits->min))
        return std::nullopt;
    return AxisValues{limits->min, limits->max, *stepValue};
}

std::optional<AxisValues> checkAxisIntervals(std::string_view min, std::string_view max, std::string_view n)
{
    const auto limits = readLimits(min, max);
    const auto intervals = parseNumber(n);
    if (!limits || !intervals || !(*intervals > 0))
        return std::nullopt;
    return AxisValues{limits->min, limits->max, (limits->max - limits->min) / *intervals};
}

std::string axisStepText(double step)
{
    return formatGeneral(step, FloatFormat{5, 5});
}

}  // namespace grainex
