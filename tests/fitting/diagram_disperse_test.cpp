#include <gtest/gtest.h>

#include <vector>

#include "fitting/diagram_disperse.h"

using namespace grainex;

TEST(DisperseFitDiagrams, ThreeByThreeSheetsOfAThirdOfTheScreenThenTenPixelsLower)
{
    const std::vector<WindowRect> expected = {
        {0, 42, 640, 360},    {640, 42, 640, 360},   {1280, 42, 640, 360},  // first row
        {0, 402, 640, 360},   {640, 402, 640, 360},  {1280, 402, 640, 360}, {0, 762, 640, 360},
        {640, 762, 640, 360}, {1280, 762, 640, 360}, {0, 52, 640, 360},     {640, 52, 640, 360},  // the next sheet
    };
    EXPECT_EQ(disperseFitDiagrams(1920, 1080, expected.size()), expected);
    EXPECT_TRUE(disperseFitDiagrams(1920, 1080, 0).empty());
}

// Every sheet holds nine windows: the 19th starts the third sheet, 20 pixels
// below the first, also on a screen its thirds do not divide.
TEST(DisperseFitDiagrams, EverySheetHoldsNineWindows)
{
    const auto rects = disperseFitDiagrams(1366, 768, 19);
    EXPECT_EQ(rects[8], (WindowRect{910, 42 + 2 * 256, 455, 256}));
    EXPECT_EQ(rects[9], (WindowRect{0, 52, 455, 256}));
    EXPECT_EQ(rects[18], (WindowRect{0, 62, 455, 256}));
}
