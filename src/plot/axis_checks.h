#pragma once
// The checks of the axis dialog: the limits and tick step a user types for one
// axis, given either as a step or as a number of intervals N.
#include <optional>
#include <string>
#include <string_view>

namespace grainex {

struct AxisValues {
    double min = 0;
    double max = 0;
    double step = 0;
};

// min, max and step must be numbers with max − min > 0 (and finite) and
// 0 < step < max − min.
std::optional<AxisValues> checkAxisStep(std::string_view min, std::string_view max, std::string_view step);

// min, max and N must be numbers with max − min > 0 and N > 0; the step is
// then (max − min) / N.
std::optional<AxisValues> checkAxisIntervals(std::string_view min, std::string_view max, std::string_view n);

// The step as the dialog writes it back into its step field: general format,
// 5 significant digits, at least 5 exponent digits.
std::string axisStepText(double step);

}  // namespace grainex
