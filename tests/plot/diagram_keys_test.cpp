#include <gtest/gtest.h>

#include <vector>

#include "plot/diagram_keys.h"

namespace grainex {
namespace {

TEST(DiagramKeys, ADigitSelectsAnExistingSeriesOnly)
{
    EXPECT_EQ(selectedByDigit(2, 3), 2);
    EXPECT_EQ(selectedByDigit(0, 1), 0);
    EXPECT_EQ(selectedByDigit(3, 3), -1);
    EXPECT_EQ(selectedByDigit(7, 3), -1);
    EXPECT_EQ(selectedByDigit(0, 0), -1);
}

TEST(DiagramKeys, TheColourCycleStartsWithMaroonAndWraps)
{
    int counter = 0;
    std::vector<TColor> colours;
    for (int press = 0; press < 9; ++press)
        colours.push_back(nextCycleColor(counter));
    const std::vector<TColor> expected = {0x000080, 0xFF0000, 0x0000FF, 0x008080, 0x800000,
                                          0x800080, 0x0080FF, 0x008000, 0x000080};
    EXPECT_EQ(colours, expected);
    EXPECT_EQ(counter, 1);
}

TEST(DiagramKeys, StyleAndWidthCycles)
{
    const std::vector<std::pair<diagramStyle, diagramStyle>> styles = {
        {dsLine, dsPoint}, {dsLinePoint, dsLineCircle}, {dsLineCircle, dsLine}, {dsRodOnAxisX, dsPoint}};
    for (const auto& [from, to] : styles)
        EXPECT_EQ(nextStyle(from), to) << from;
    const std::vector<std::pair<unsigned, unsigned>> widths = {{1, 2}, {2, 3}, {3, 1}};
    for (const auto& [from, to] : widths)
        EXPECT_EQ(nextPenWidth(from), to) << from;
}

}  // namespace
}  // namespace grainex
