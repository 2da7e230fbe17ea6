#include <gtest/gtest.h>

#include "common/number_text.h"
#include "fitting/peak_list.h"

using namespace grainex;

TEST(PeakList, RowsReadBackAsTheTable)
{
    const PeakTable table{{2.5562, 1.0 / 3.0, 1e-300}, {0.1 + 0.2, 1234567.0, 0}};
    const auto rows = peakListRows(table);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].x, "2.5562");
    EXPECT_EQ(rows[1].y, "1234567");
    EXPECT_EQ(rows[2].y, "0");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(parseNumber(rows[i].x), table.r[i]) << rows[i].x;
        EXPECT_EQ(parseNumber(rows[i].y), table.n[i]) << rows[i].y;
    }
}

TEST(PeakList, TypingTakesNumberCharactersOnly)
{
    for (const char key : std::string("0123456789-.e\b"))
        EXPECT_TRUE(peakListKeyAccepted(key)) << int(key);
    for (const char key : std::string("E+ ,xa\t"))
        EXPECT_FALSE(peakListKeyAccepted(key)) << key;
}

TEST(PeakList, CombOfThePeaks)
{
    const PeakTable table{{1, 2}, {3, 4}};
    const ResultDiagram d = peakCombDiagram(table);
    EXPECT_EQ(d.series.x, table.r);
    EXPECT_EQ(d.series.y, table.n);
    EXPECT_EQ(d.series.style, dsComb);
    EXPECT_EQ(d.series.color, 0x008000u);
}
