#include "fitting/residual_weights.h"

#include <array>
#include <cmath>

#include "common/number_text.h"

namespace grainex {
namespace {

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::optional<LinearWeights> linearWeights(double weightFrom, double weightTo, double from, double to)
{
    if (from == to)
        return std::nullopt;
    LinearWeights weights;
    weights.a = (weightTo - weightFrom) / (to - from);
    weights.b = weightFrom - weights.a * from;
    if (!std::isfinite(weights.a) || !std::isfinite(weights.b))
        return std::nullopt;
    return weights;
}

bool weightTexts(const WeightBoxes& boxes, WeightTexts& texts, std::string& message)
{
    const std::array<const std::string*, 4> fields = {&boxes.weightFrom, &boxes.weightTo, &boxes.dataFrom,
                                                      &boxes.dataTo};
    std::array<double, 4> values{};
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (isBlank(*fields[k])) {
            message = kEmptyWeightBox;
            return false;
        }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const auto value = parseNumber(*fields[k]);
        if (!value) {
            message = conversionError(*fields[k]);
            return false;
        }
        values[k] = *value;
    }
    if (values[2] == values[3]) {
        message = kEqualWeightBounds;
        return false;
    }
    const auto weights = linearWeights(values[0], values[1], values[2], values[3]);
    if (!weights) {
        message = kWeightsOutOfRange;
        return false;
    }
    texts = {roundTripText(weights->a), roundTripText(weights->b)};
    return true;
}

}  // namespace grainex
