/*
 * Pins how crLfText unifies line ends and how addText appends text whose last line may already be
 * ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "fitting/crlf_text.h"

using namespace grainex;

TEST(CrLfText, MakesEveryLineEndOneCrLf)
{
    // Repeated \r before a \n merge into one CR LF, but a \r with no \n after it stays untouched.
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\nb", "a\r\nb"}, {"a\r\nb\n", "a\r\nb\r\n"}, {"a\r\r\nb", "a\r\nb"}, {"\n\n", "\r\n\r\n"}, {"a\rb", "a\rb"},
        {"", ""},           {"end\r", "end\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crLfText(c.in), c.out) << c.in;
}

TEST(CrLfText, AddTextEndsTheLastLineOnce)
{
    std::string text = "head\r\n";
    addText(text, "a\nb");
    addText(text, "c\r\n");
    EXPECT_EQ(text, "head\r\na\r\nb\r\nc\r\n");
}
