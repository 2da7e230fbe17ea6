/*
 * Checks how raw text becomes lines, fields and numbers, on short literals with their results
 * spelled out. Line views are drained in a loop until the reader has no more, and fields are taken
 * from left to right, so the order of the calls decides what each one sees.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/text_lines.h"
#include "support/temp_folder.h"

using namespace grainex;

namespace {
// Copies each line into a string of its own, so the result does not depend on the text passed in.
std::vector<std::string> linesOf(std::string_view text)
{
    TextLines lines(text);
    std::vector<std::string> out;
    std::string_view line;
    while (lines.next(line))
        out.emplace_back(line);
    return out;
}
}  // namespace

TEST(TextLines, EndsLinesAtLfAndCrLfMixed)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(linesOf(""), V{});
    EXPECT_EQ(linesOf("a"), V{"a"});
    EXPECT_EQ(linesOf("a\r\nb\nc\r\n"), (V{"a", "b", "c"}));
    // Two line ends give two empty lines; the last one does not open a third.
    EXPECT_EQ(linesOf("\n\r\n"), (V{"", ""}));
    EXPECT_EQ(linesOf("a\rb\n"), V{"a\rb"});  // a lone CR is not a line end
    TextLines lines("x\ny\n");
    std::string_view line;
    lines.next(line);
    lines.next(line);
    EXPECT_EQ(lines.lineNumber(), 2u);
    EXPECT_TRUE(lines.atEnd());
}

TEST(TextLines, AByteOrderMarkIsNoPartOfTheText)
{
    // The literal is split because a hex escape takes in the digits after it: "\xBF1" would be one
    // escape.
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBF"
                                   "1 2\n"),
              "1 2\n");
    EXPECT_EQ(withoutByteOrderMark("1 2"), "1 2");
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(withoutByteOrderMark(""), "");
}

TEST(FieldScanner, ReadsWholeFieldsAsNumbers)
{
    FieldScanner fields(" Cu\t+1.5  -2e-3 7\r");
    EXPECT_EQ(fields.word(), "Cu");
    EXPECT_EQ(fields.number(), 1.5);
    EXPECT_EQ(fields.number(), -2e-3);
    EXPECT_EQ(fields.integer(), 7);
    EXPECT_TRUE(fields.atEnd());
    EXPECT_FALSE(fields.number());

    // 1e400 is beyond the range of a double.
    for (const char* bad : {"nan", "inf", "0x10", "1e400", "1.5x", "1,5", "--1"})
        EXPECT_FALSE(FieldScanner(bad).number()) << bad;
    EXPECT_FALSE(FieldScanner("4.5").integer());
    EXPECT_FALSE(FieldScanner("1 2 x").atEnd());
}

class ReadWholeFile : public grainex::testing::TempFolderTest {};

TEST_F(ReadWholeFile, ReadsBytesOrSaysWhy)
{
    const auto path = folder_ / "a.txt";
    // The length 5 is given because the zero byte would end a plain literal after "a".
    std::ofstream(path, std::ios::binary) << std::string("a\0b\r\n", 5);
    std::string text;
    std::string error;
    ASSERT_TRUE(readWholeFile(path, text, error));
    EXPECT_EQ(text, std::string("a\0b\r\n", 5));
    EXPECT_FALSE(readWholeFile(folder_ / "missing", text, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(readWholeFile(folder_, text, error));
    EXPECT_EQ(error, "it is a folder");
}
