#pragma once
// Numbers as text, always in the classic "C" notation ("." decimal separator)
// whatever the user's locale: one helper per format used by the program.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace grainex {

// C's %.{significant}g.
std::string fmtG(double value, int significant);
// The same text written at first, which has room for kGTextMax characters
// (significant from 1 to 17); returns the end of the text.
inline constexpr std::size_t kGTextMax = 32;
char* writeG(char* first, double value, int significant);
// The default notation of text streams and files: %g, 6 significant digits.
inline std::string num6(double value)
{
    return fmtG(value, 6);
}
// The form written back into input fields: 7 significant digits.
inline std::string float2str(double value)
{
    return fmtG(value, 7);
}
// The platform's default number-to-text form: up to 15 significant digits.
inline std::string defaultNumText(double value)
{
    return fmtG(value, 15);
}

// Fixed-point notation with that many decimals (C's %.{decimals}f).
std::string fmtFixed(double value, int decimals);

// The platform's exponent format: a mantissa of `significant` digits
// (d.dd for 3), "E", the exponent's sign and at least `exponentDigits`
// digits, for example 1.23E-004.
std::string fmtExponent(double value, int significant, int exponentDigits);
// The shortest text that reads back as exactly the same value.
std::string roundTripText(double value);

// A whole text as a finite floating value; blanks around the number are allowed.
std::optional<double> parseNumber(std::string_view text);
// A whole text as a decimal integer; blanks around the number are allowed.
std::optional<long long> parseInteger(std::string_view text);
// The number parser's conversion error for a text that is not a number.
std::string conversionError(std::string_view text);
// The same for a field that takes a whole number.
std::string integerConversionError(std::string_view text);

}  // namespace grainex
