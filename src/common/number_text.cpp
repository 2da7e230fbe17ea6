#include "common/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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

// %g with up to kFastDigits significant digits, computed from one scaling
// by an exact power of ten: the product is correctly rounded, so its integer
// rounding is the decimal rounding of the value unless the product lies within
// its own rounding error of a tie. Those rare values, and magnitudes that need
// a power of ten beyond 1e22, are left to the exact conversion (nullptr).
constexpr int kFastDigits = 9;
constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Products below 1e9 are off by at most 6e-8 from the exact value.
constexpr double kTieMargin = 1e-6;

bool scaledToDigits(double magnitude, int exponent10, int significant, double& scaled)
{
    const int k = significant - 1 - exponent10;
    if (k > 22 || k < -22)
        return false;
    scaled = k >= 0 ? magnitude * kPow10[k] : magnitude / kPow10[-k];
    return true;
}

char* writeExponent(char* out, int exponent10)
{
    *out++ = 'e';
    *out++ = exponent10 < 0 ? '-' : '+';
    int e = std::abs(exponent10);
    if (e >= 100) {
        *out++ = static_cast<char>('0' + e / 100);
        e %= 100;
    }
    *out++ = static_cast<char>('0' + e / 10);
    *out++ = static_cast<char>('0' + e % 10);
    return out;
}

char* writeGFast(char* out, double value, int significant)
{
    const double magnitude = std::fabs(value);
    const auto biasedExponent = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52);
    if (biasedExponent == 0)  // subnormal
        return nullptr;
    // ⌊log10(2) · binary exponent⌋ (78913 / 2^18 ≈ log10 2) is the decimal
    // exponent or one below it.
    int exponent10 = ((biasedExponent - 1023) * 78913) >> 18;
    double scaled = 0;
    if (!scaledToDigits(magnitude, exponent10, significant, scaled))
        return nullptr;
    if (scaled >= kPow10[significant] && !scaledToDigits(magnitude, ++exponent10, significant, scaled))
        return nullptr;
    if (scaled < kPow10[significant - 1] || scaled >= kPow10[significant])
        return nullptr;
    auto digits = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(digits);
    if (std::fabs(fraction - 0.5) < kTieMargin)
        return nullptr;
    digits += fraction > 0.5 ? 1 : 0;
    if (digits == static_cast<std::uint64_t>(kPow10[significant])) {
        digits /= 10;
        ++exponent10;
    }
    std::array<char, kFastDigits> d{};
    for (int i = significant - 1; i >= 0; --i, digits /= 10)
        d[i] = static_cast<char>('0' + digits % 10);
    int kept = significant;  // %g drops the trailing zeros of the fraction
    while (kept > 1 && d[kept - 1] == '0')
        --kept;

    if (value < 0)
        *out++ = '-';
    if (exponent10 < -4 || exponent10 >= significant) {
        *out++ = d[0];
        if (kept > 1) {
            *out++ = '.';
            out = std::copy(d.begin() + 1, d.begin() + kept, out);
        }
        return writeExponent(out, exponent10);
    }
    if (exponent10 < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent10 - 1, '0');
        return std::copy(d.begin(), d.begin() + kept, out);
    }
    out = std::copy(d.begin(), d.begin() + exponent10 + 1, out);
    if (kept > exponent10 + 1) {
        *out++ = '.';
        out = std::copy(d.begin() + exponent10 + 1, d.begin() + kept, out);
    }
    return out;
}
// Plain decimals ("-12.345") of at most 2^53 as a whole number and at most
// 22 decimals are one division of two exact doubles, correctly rounded as the
// full conversion rounds (Clinger's fast path; W. D. Clinger, "How to read
// floating point numbers accurately", PLDI 1990). Nodes files hold millions
// of them. Anything else is left to the full conversion (nothing).
std::optional<double> plainDecimal(std::string_view text)
{
    constexpr int kMaxDigits = 19;  // below 2^64
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    std::size_t i = text.front() == '-' ? 1 : 0;
    const auto isDigit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    std::uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    if (!isDigit(i))
        return std::nullopt;
    for (; isDigit(i); ++i, ++digits)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        if (!isDigit(++i))
            return std::nullopt;
        for (; isDigit(i); ++i, ++digits, ++decimals)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    if (i != text.size() || digits > kMaxDigits || mantissa > kExactLimit ||
        static_cast<std::size_t>(decimals) >= kPow10.size())
        return std::nullopt;
    const double value = static_cast<double>(mantissa) / kPow10[static_cast<std::size_t>(decimals)];
    return text.front() == '-' ? -value : value;
}

}  // namespace

char* writeG(char* first, double value, int significant)
{
    if (significant >= 1 && significant <= kFastDigits && std::isfinite(value) && value != 0)
        if (char* end = writeGFast(first, value, significant))
            return end;
    return std::to_chars(first, first + kGTextMax, value, std::chars_format::general, significant).ptr;
}

std::string fmtG(double value, int significant)
{
    std::array<char, kGTextMax> buf{};
    return std::string(buf.data(), writeG(buf.data(), value, significant));
}

std::string fmtFixed(double value, int decimals)
{
    // 309 digits before the point for the largest double, the sign, the point
    // and the decimals.
    std::array<char, 320 + 32> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed,
                                   std::clamp(decimals, 0, 32));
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

std::string roundTripText(double value)
{
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

std::optional<double> parseNumber(std::string_view text)
{
    text = withoutPlus(trimmed(text));
    if (text.empty())
        return std::nullopt;
    if (const auto value = plainDecimal(text))
        return value;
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
