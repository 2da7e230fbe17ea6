#pragma once
// The linear residual weights w(x) = a·x + b of a fit, set by the weight
// wanted at the start and at the end of the data range.
#include <optional>
#include <string>

namespace grainex {

struct LinearWeights {
    double a = 0;
    double b = 0;
};

// The weights with w(from) = weightFrom and w(to) = weightTo; nothing when
// from equals to (no slope joins them) or a or b is not a finite number.
std::optional<LinearWeights> linearWeights(double weightFrom, double weightTo, double from, double to);

// The four boxes as typed: the weight at the start and at the end, the data
// range's from and to.
struct WeightBoxes {
    std::string weightFrom;
    std::string weightTo;
    std::string dataFrom;
    std::string dataTo;
};

inline constexpr const char* kEmptyWeightBox = "One or more parameters is empty (check: min, max, data min, data max)";
inline constexpr const char* kEqualWeightBounds = "The data range is empty: \"from\" equals \"to\"";
inline constexpr const char* kWeightsOutOfRange = "The residual weights are out of range for this data range";

// The coefficients shown for the boxes: a and b in the shortest text that
// reads back as the same number. False, with the message and texts left
// as they were, for an empty box, a text that is not a number or a range
// that gives no weights.
struct WeightTexts {
    std::string a = "0";
    std::string b = "0";
};
bool weightTexts(const WeightBoxes& boxes, WeightTexts& texts, std::string& message);

}  // namespace grainex
