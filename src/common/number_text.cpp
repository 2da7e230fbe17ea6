#include "common/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace grainex {
namespace {
std::string_view trimmed(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars rejects a leading '+', which people do type.
std::string_view withoutPlus(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}
}  // namespace

std::string fmtG(double value, int significant)
{
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, significant);
    return std::string(buf.data(), res.ptr);
}

std::string fmtExponent(double value, int significant, int exponentDigits)
{
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific,
                                   std::max(significant - 1, 0));
    const std::string text(buf.data(), res.ptr);
    const std::size_t e = text.find('e');
    if (e == std::string::npos)
        return text;                            // inf or nan
    std::string exponent = text.substr(e + 2);  // digits after "e+" or "e-"
    if (static_cast<int>(exponent.size()) < exponentDigits)
        exponent.insert(0, static_cast<std::size_t>(exponentDigits) - exponent.size(), '0');
    return text.substr(0, e) + "E" + text[e + 1] + exponent;
}

std::optional<double> parseNumber(std::string_view text)
{
    text = withoutPlus(trimmed(text));
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text)
{
    text = withoutPlus(trimmed(text));
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string conversionError(std::string_view text)
{
    std::string message = "'";
    message.append(text).append("' is not a valid floating point value");
    return message;
}

std::string integerConversionError(std::string_view text)
{
    std::string message = "'";
    message.append(text).append("' is not a valid integer value");
    return message;
}

}  // namespace grainex
