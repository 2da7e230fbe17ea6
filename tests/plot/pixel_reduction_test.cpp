#include <gtest/gtest.h>

#include <vector>

#include "plot/pixel_reduction.h"

namespace grainex {
namespace {

PathStep M(int x, int y)
{
    return {x, y, true};
}

PathStep L(int x, int y)
{
    return {x, y, false};
}

TEST(ColumnReducer, KeepsFirstLowestHighestAndLastOfEachColumnRunInPathOrder)
{
    struct Case {
        const char* what;
        std::vector<PathStep> path;
        std::vector<PathStep> reduced;
    };
    const std::vector<Case> cases = {
        {"lowest before highest",
         {M(0, 5), L(0, 1), L(0, 3), L(0, 9), L(0, 6), L(0, 4), L(1, 4)},
         {M(0, 5), L(0, 1), L(0, 9), L(0, 4), L(1, 4)}},
        {"highest before lowest",
         {M(0, 5), L(0, 9), L(0, 7), L(0, 1), L(0, 4), L(2, 0)},
         {M(0, 5), L(0, 9), L(0, 1), L(0, 4), L(2, 0)}},
        {"extremes at the ends", {M(0, 1), L(0, 2), L(0, 3), L(0, 9)}, {M(0, 1), L(0, 9)}},
        {"a run on one pixel keeps its dot", {M(3, 3), L(3, 3), L(3, 3)}, {M(3, 3), L(3, 3)}},
        {"a column visited again is a new run",
         {M(0, 0), L(1, 0), L(1, 2), L(0, 5), L(0, 1)},
         {M(0, 0), L(1, 0), L(1, 2), L(0, 5), L(0, 1)}},
        {"a move ends the run",
         {M(0, 0), L(0, 5), L(0, 4), M(0, 2), L(0, 3)},
         {M(0, 0), L(0, 5), L(0, 4), M(0, 2), L(0, 3)}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        ColumnReducer reducer;
        for (const PathStep& s : c.path) {
            if (s.move)
                reducer.moveTo(s.x, s.y);
            else
                reducer.lineTo(s.x, s.y);
        }
        EXPECT_EQ(reducer.finish(), c.reduced) << c.what;
    }
}

TEST(DrawnPixels, RemembersPixelsInsideTheAreaOnly)
{
    DrawnPixels drawn(10, 5);
    EXPECT_TRUE(drawn.markNew(9, 4));
    EXPECT_FALSE(drawn.markNew(9, 4));
    EXPECT_TRUE(drawn.markNew(4, 9));  // a different pixel, not the transposed one
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 0}, {0, 5}, {-1, 2}, {3, -1}}) {
        EXPECT_TRUE(drawn.markNew(x, y)) << x << ", " << y;
        EXPECT_TRUE(drawn.markNew(x, y)) << x << ", " << y;
    }
}

}  // namespace
}  // namespace grainex
