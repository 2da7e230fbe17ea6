#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/legend_box.h"

namespace grainex {
namespace {

TEST(LegendBox, SizeFromPadsInsetTitleAndRowsPlacedInTheTopCorner)
{
    TSubGraph panel;
    panel.rect = {100, 20, 300, 200};
    panel.margin = {30, 10, 40, 10};
    panel.legendInset = 4;
    panel.legendPadLeft = 3;
    panel.legendPadTop = 7;
    panel.legendPadBottom = 2;
    panel.diagrams.resize(3);
    struct Case {
        int position;
        int left;
    };
    // The right-hand box keeps the left margin from the panel's right edge.
    for (const Case c : {Case{0, 130}, Case{2, 299}}) {
        const auto box = legendBox(panel, 50, 12);
        panel.legendPosition = c.position;
        const auto placed = legendBox(panel, 50, 12);
        ASSERT_TRUE(box && placed);
        EXPECT_EQ(placed->left, c.left);
        EXPECT_EQ(placed->top, 60);
        EXPECT_EQ(placed->width, 71);   // pad 3 + inset 4 + sample 10 + inset 4 + title 50
        EXPECT_EQ(placed->height, 45);  // pads 7 + 2, three rows of 12
        EXPECT_EQ(placed->sampleLeft, 4);
        EXPECT_EQ(placed->textLeft, 18);
        EXPECT_EQ(placed->rowTextTop(2), 31);
        EXPECT_EQ(placed->rowMiddle(2), 37);
    }
    panel.legendPosition = 1;
    EXPECT_FALSE(legendBox(panel, 50, 12));
}

TEST(LegendBox, MeasuredWithTheTitleOfMostCharacters)
{
    struct Case {
        std::vector<std::string> titles;
        std::string longest;
    };
    const std::vector<Case> cases = {
        {{"ab", "Å€x", "xyz"}, "Å€x"},  // the first of equal length
        {{"Åé", "abc"}, "abc"},         // characters, not bytes
        {{""}, ""},
    };
    for (const Case& c : cases) {
        std::vector<TSingleDiagram> diagrams(c.titles.size());
        for (std::size_t i = 0; i < c.titles.size(); ++i)
            diagrams[i].title = c.titles[i];
        EXPECT_EQ(longestTitle(diagrams), c.longest);
    }
    EXPECT_FALSE(longestTitle({}));
}

}  // namespace
}  // namespace grainex
