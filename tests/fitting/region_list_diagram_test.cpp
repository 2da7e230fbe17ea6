#include <gtest/gtest.h>

#include <vector>

#include "fitting/region_list_diagram.h"

using namespace grainex;

namespace {

StFitListRes record(bool success, float xave, float alpRel, float pw)
{
    StFitListRes r;
    r.success = success;
    r.xave = xave;
    r.alpRel = alpRel;
    r.pw = pw;
    return r;
}

TEST(RegionListDiagram, OnePointPerSuccessfulRange)
{
    const std::vector<StFitListRes> records = {record(true, 5, 0.01f, 0.2f), record(false, 10, 0, 0),
                                               record(true, 15, -0.02f, 0.3f)};
    const auto deltaR = listDiagram(records, ListDiagramKind::deltaR, 3);
    ASSERT_TRUE(deltaR);
    EXPECT_EQ(deltaR->series.x, (std::vector<double>{5, 15}));
    EXPECT_EQ(deltaR->series.y, (std::vector<double>{0.01f, -0.02f}));
    EXPECT_EQ(deltaR->series.title, "Δr/r 3");
    EXPECT_EQ(deltaR->counterAfter, 4u);
    EXPECT_EQ(deltaR->series.style, dsPoint);
    EXPECT_EQ(deltaR->series.color, 0xFF00FFu);
    EXPECT_EQ(deltaR->margin.left, 80);

    const auto width = listDiagram(records, ListDiagramKind::peakWidth, 0);
    ASSERT_TRUE(width);
    EXPECT_EQ(width->series.y, (std::vector<double>{0.2f, 0.3f}));
    EXPECT_EQ(width->graphTitle, "peak width");

    EXPECT_FALSE(listDiagram({record(false, 5, 0, 0)}, ListDiagramKind::deltaR, 0));
    EXPECT_FALSE(listDiagram({}, ListDiagramKind::peakWidth, 0));
}

}  // namespace
