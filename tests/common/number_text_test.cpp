/*
 * Holds number formatting and parsing to the results of the C and C++ library conversions. Tables
 * of fixed texts pin the formats, while snprintf and std::from_chars serve as references for edge
 * values and for 200,000 random ones in each direction. Against the references, output is compared
 * as text and parsed values by their bits, so a difference of one digit or one bit fails. The
 * random values start from fixed seeds, so that a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "common/number_text.h"

using namespace grainex;

TEST(NumberText, FormatsLikePrintfG)
{
    // The exponent form is used when the exponent is below -4 or reaches the digit count: with 6
    // digits, 123456.7 has exponent 5 and stays plain, 1234567.8 has 6 and does not. Trailing
    // zeros are dropped, so 0.1 + 0.2 at 15 digits is 0.3.
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {123456.7, 6, "123457"},
        {1e-7, 6, "1e-07"},
        {1.5, 6, "1.5"},
        {7.22, 15, "7.22"},
        {0.1 + 0.2, 15, "0.3"},
        {2.0, 7, "2"},
        {1234567.8, 6, "1.23457e+06"},
        {-0.0625, 6, "-0.0625"},
        {4.5, 5, "4.5"},
        {5.7975332, 7, "5.797533"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmtG(c.value, c.digits), c.text) << c.value;
}

// The node files are written with a scaled-integer shortcut of %g; it must
// agree with C's conversion byte for byte, ties and carries included.
TEST(NumberText, WritesExactlyWhatPrintfWrites)
{
    const auto printfG = [](double value, int digits) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        return std::string(text);
    };
    // 2.5 at one digit and 0.125 at two are exact ties and go to the even digit. 999999.5 at six
    // digits carries to 1e+06, which also changes the form.
    const double edges[] = {0.0,     -0.0,    2.5,      0.125,    1.0000005, 9.9999995, 999999.5, 0.000099999995,
                            1e-5,    1e-4,    99999.95, 123456.5, 1e22,      1e23,      1e-300,   4.9e-324,
                            1.7e308, -0.0625, 0.15,     1.45,     NAN,       INFINITY,  -INFINITY};
    for (const double value : edges)
        for (int digits = 1; digits <= 9; ++digits)
            EXPECT_EQ(fmtG(value, digits), printfG(value, digits)) << value << " " << digits;

    std::mt19937_64 random(20240607);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_int_distribution<int> digitCount(1, 9);
    int mismatches = 0;
    for (int i = 0; i < 200000; ++i) {
        // Values with few decimals hit ties and carries more often than random bits.
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        // Rounding to four decimals and adding half a unit of the fourth gives, say, 1.23455,
        // close to a tie when five digits are asked for.
        if (i % 2 == 0)
            value = std::round(value * 1e4) / 1e4 + 0.00005;
        if (i % 3 == 0)
            value = -value;
        const int digits = digitCount(random);
        // The count rises only when the texts differ, and just the first four are printed, so a
        // broken shortcut does not flood the log.
        if (fmtG(value, digits) != printfG(value, digits) && ++mismatches < 5)
            ADD_FAILURE() << value << " with " << digits << " digits: " << fmtG(value, digits) << " vs "
                          << printfG(value, digits);
    }
    EXPECT_EQ(mismatches, 0);
}

// Mantissa d.dd, the exponent's sign always written, at least three exponent
// digits, more when the exponent needs them.
TEST(NumberText, ExponentFormatPadsTheExponent)
{
    // 9.996 rounds to 10.0 at three digits, so the carry moves into the exponent: 1.00E+001.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0012345, "1.23E-003"}, {0.0, "0.00E+000"},    {-98765.0, "-9.88E+004"},
        {9.996, "1.00E+001"},     {1e-300, "1.00E-300"}, {1.5e-310, "1.50E-310"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmtExponent(c.value, 3, 3), c.text) << c.value;
}

// Rounded half to even on the binary value, as %.3f; the largest double
// needs all its 309 integer digits.
TEST(NumberText, FixedFormatRoundsLikePrintf)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.0, 3, "2.000"}, {-0.0005, 3, "-0.001"}, {0.0625, 3, "0.062"}, {1e-9, 3, "0.000"}, {123.4567, 0, "123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmtFixed(c.value, c.decimals), c.text) << c.value;
    // The 4 is the point and three decimals.
    EXPECT_EQ(fmtFixed(1.7976931348623157e308, 3).size(), 309u + 4);
}

// Plain decimals take a shortcut; every text must read as the full
// conversion reads it, to the last bit.
TEST(NumberText, ReadsDecimalsExactlyAsTheFullConversion)
{
    const auto fullConversion = [](const std::string& text) {
        double value = 0;
        // from_chars accepts no leading plus, so the comparison, 1 for a plus and 0 otherwise,
        // steps over it.
        std::from_chars(text.data() + (text[0] == '+'), text.data() + text.size(), value);
        return value;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. 18446744073709551617 is 2^64 + 1
    // and would wrap to 1 in a 64-bit integer.
    const char* const edges[] = {"0",
                                 "-0",
                                 "-0.000",
                                 "9007199254740993",
                                 "9007199254740992",
                                 "0.1",
                                 "123456.7890123456",
                                 "1.00000000000000000000001",
                                 "0.0000000000000000000001",
                                 "0.00000000000000000000001",
                                 "18446744073709551617",
                                 "+7.5",
                                 "1e5",
                                 "2.5E-3"};
    for (const std::string text : edges) {
        const auto value = parseNumber(text);
        ASSERT_TRUE(value) << text;
        // == would take -0.0 and 0.0 as equal; the bits tell them apart.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(fullConversion(text))) << text;
    }
    // The expected answer comes from from_chars itself: no error and nothing left over. In "1.2.3"
    // it stops at the second point, so the text is refused.
    for (const char* notNumbers : {"1.", ".5", "-", "1.2.3", "12a", "-.5"})
        EXPECT_EQ(parseNumber(notNumbers).has_value(), [&] {
            double v = 0;
            const std::string_view t(notNumbers);
            const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
            return res.ec == std::errc() && res.ptr == t.data() + t.size();
        }()) << notNumbers;

    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> length(1, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 200000; ++i) {
        std::string text = i % 2 ? "-" : "";
        // Up to 20 digits before the point and 19 after it, which takes many texts past what a
        // 64-bit integer holds.
        const int whole = length(random), decimals = length(random) - 1;
        for (int d = 0; d < whole; ++d)
            text += static_cast<char>('0' + digit(random));
        if (decimals > 0)
            text += '.';
        for (int d = 0; d < decimals; ++d)
            text += static_cast<char>('0' + digit(random));
        const auto value = parseNumber(text);
        ASSERT_TRUE(value) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(fullConversion(text))) << text;
    }
}

TEST(NumberText, ParsesWholeTextsOnly)
{
    EXPECT_EQ(parseNumber(" 3.615 "), 3.615);
    EXPECT_EQ(parseNumber("+2"), 2.0);
    EXPECT_EQ(parseNumber("-1e-3"), -1e-3);
    // inf and nan are refused although from_chars reads them, and a comma is not taken as a
    // decimal point.
    for (const char* bad : {"", "abc", "3,615", "1.5x", "inf", "nan", "--1"})
        EXPECT_FALSE(parseNumber(bad)) << bad;
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_FALSE(parseInteger("4.2"));
    EXPECT_EQ(conversionError("abc"), "'abc' is not a valid floating point value");
    EXPECT_EQ(integerConversionError("4.5"), "'4.5' is not a valid integer value");
}
