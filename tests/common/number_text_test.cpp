#include <gtest/gtest.h>

#include "common/number_text.h"

using namespace grainex;

TEST(NumberText, FormatsLikePrintfG)
{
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

// Mantissa d.dd, the exponent's sign always written, at least three exponent
// digits, more when the exponent needs them.
TEST(NumberText, ExponentFormatPadsTheExponent)
{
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

TEST(NumberText, ParsesWholeTextsOnly)
{
    EXPECT_EQ(parseNumber(" 3.615 "), 3.615);
    EXPECT_EQ(parseNumber("+2"), 2.0);
    EXPECT_EQ(parseNumber("-1e-3"), -1e-3);
    for (const char* bad : {"", "abc", "3,615", "1.5x", "inf", "nan", "--1"})
        EXPECT_FALSE(parseNumber(bad)) << bad;
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_FALSE(parseInteger("4.2"));
    EXPECT_EQ(conversionError("abc"), "'abc' is not a valid floating point value");
    EXPECT_EQ(integerConversionError("4.5"), "'4.5' is not a valid integer value");
}
