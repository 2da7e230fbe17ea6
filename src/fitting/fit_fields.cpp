#include "fitting/fit_fields.h"

#include <cmath>
#include <optional>

#include "common/number_text.h"

namespace grainex {
namespace {

std::optional<double> stepped(const std::string& text, EpsStep step, double size, std::string& message)
{
    const auto value = parseNumber(text);
    if (!value) {
        message = conversionError(text);
        return std::nullopt;
    }
    const double result = step == EpsStep::multiply ? *value * size : *value / size;
    if (!std::isfinite(result)) {
        message = "eps " + text + " cannot be stepped further: the result is out of range";
        return std::nullopt;
    }
    return result;
}

}  // namespace

bool stepEps(EpsStep step, MouseButton button, std::string& epsAbs, std::string& epsRel, std::string& message)
{
    const double size = button == MouseButton::left ? 10.0 : 1000.0;
    const auto absValue = stepped(epsAbs, step, size, message);
    const auto relValue = absValue ? stepped(epsRel, step, size, message) : std::nullopt;
    if (!relValue)
        return false;
    constexpr int kDigits = 2;
    epsAbs = fmtExponent(*absValue, kDigits, kDigits);
    epsRel = fmtExponent(*relValue, kDigits, kDigits);
    return true;
}

}  // namespace grainex
