/*
 * Reads tables of numbers with '#' header lines from strings, then looks up values in the header
 * by key. A successful read fills the table; a refused one leaves it alone and sets the error
 * text. The lookups work on the header lines without their '#', so one test sets them by hand and
 * parses nothing.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/text_table.h"

using namespace grainex;

namespace {
bool read(const std::string& text, TableText& table, std::string& error)
{
    std::istringstream in(text);
    return readTableText(in, table, error);
}
}  // namespace

TEST(TableText, ReadsHeaderAndRowsAcrossBlankLinesAndBothLineEnds)
{
    TableText t;
    std::string error;
    ASSERT_TRUE(read("# title\r\n# atoms A: 3, atoms B: 4\n#atoms: 7\r\n\r\n1\t2\r\n  \n3 4e-1\n", t, error)) << error;
    EXPECT_EQ(t.header, (std::vector<std::string>{"title", "atoms A: 3, atoms B: 4", "atoms: 7"}));
    EXPECT_EQ(t.columns, 2u);
    EXPECT_EQ(t.rows(), 2u);
    // Columns count from 0, so this is the second one: 2 and 4e-1.
    EXPECT_EQ(t.column(1), (std::vector<double>{2, 0.4}));
    // A key is matched whole: "atoms" is not "atoms A".
    EXPECT_EQ(t.headerValue("atoms"), "7");
    // The key ends at the first colon; the second colon belongs to the value.
    EXPECT_EQ(t.headerValue("atoms A"), "3, atoms B: 4");
    EXPECT_FALSE(t.headerValue("atom"));
    EXPECT_TRUE(t.hasTitle("title", error));
    EXPECT_FALSE(t.hasTitle("other", error));
    EXPECT_EQ(error, "the first line is not '# other'");
}

TEST(TableText, RefusesWhatIsNoTableNamingTheLine)
{
    // The first row sets the number of columns, and lines count from 1 with the header included.
    const std::pair<const char*, const char*> cases[] = {
        {"# h\n1 2\n3\n", "line 3: 2 numbers expected, 1 found"},
        {"# h\n1 2\n3 4 5\n", "line 3: 2 numbers expected, 3 found"},
        {"# h\n1 x\n", "line 2: 'x' is not a number"},
        {"# h\n1 nan\n", "line 2: 'nan' is not a number"},
        {"# h\n1 1e999\n", "line 2: '1e999' is not a number"},
        {"1 2\n# late\n3 4\n", "line 2: a header line among the points"},
        {"# h\n\n", "no points"},
        {"", "no points"},
    };
    for (const auto& [text, message] : cases) {
        TableText t;
        // 9 is a count that none of these texts has, so an overwritten table would show.
        t.columns = 9;
        std::string error;
        EXPECT_FALSE(read(text, t, error)) << text;
        EXPECT_EQ(error, message) << text;
        EXPECT_EQ(t.columns, 9u) << "a refused table leaves the target as it was";
    }
}

TEST(TableText, HeaderFlagsAndGrids)
{
    TableText t;
    t.header = {"on: 1", "off: 0", "two: 2", "grid: 0 30 0.01", "short: 0 30", "long: 0 30 0.01 4"};
    std::string error;
    EXPECT_EQ(t.headerFlag("on", error), true);
    EXPECT_EQ(t.headerFlag("off", error), false);
    EXPECT_FALSE(t.headerFlag("two", error));
    EXPECT_FALSE(t.headerFlag("missing", error));
    EXPECT_EQ(error, "no 0 or 1 after 'missing:' in the header");
    EXPECT_EQ(t.headerGrid("grid", error), (std::array<double, 3>{0, 30, 0.01}));
    // A grid takes exactly three numbers: two and four are both refused.
    EXPECT_FALSE(t.headerGrid("short", error));
    EXPECT_FALSE(t.headerGrid("long", error));
    EXPECT_FALSE(t.headerNumber("grid", error));
}
