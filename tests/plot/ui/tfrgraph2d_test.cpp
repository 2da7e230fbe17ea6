// The graph frame: a double click opens a diagram window with the visible
// series of the frame's plot.
#include <QTest>
#include <gtest/gtest.h>

#include "plot/ui/tfdiagram.h"
#include "plot/ui/tfrgraph2d.h"

namespace grainex::ui {
namespace {

TEST(TFrgraph2d, DoubleClickOpensAWindowWithTheVisibleSeries)
{
    TFrgraph2d frame;
    EXPECT_EQ(frame.size(), QSize(515, 370));
    TGraph2D& plot = *frame.graph;
    const std::vector<double> x = {0, 1, 2};
    for (const char* title : {"first", "hidden", "third"}) {
        plot.insertData(x, x);
        plot.setDiagramTitle(title);
    }
    plot.setColor(0x00FF00);
    plot.setPenWidth(2);
    plot.setDiagramStyle(dsLinePoint);
    plot.setDiagramVisible(false, 1);
    plot.active().gridOn = true;
    plot.setAxisXTitle("r");
    plot.setGraphTitle("RDH");
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    QTest::mouseDClick(frame.graph, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    const auto windows = frame.findChildren<TFdiagram*>();
    ASSERT_EQ(windows.size(), 1);
    const TFdiagram& window = *windows[0];
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.showItem, nullptr);
    const TGraph2D& shown = *window.graph;
    ASSERT_EQ(shown.diagramCount(), 2);
    EXPECT_EQ(shown.getDiagramTitle(0), "first");
    EXPECT_EQ(shown.getDiagramTitle(1), "third");
    EXPECT_EQ(shown.getColor(1), 0x00FF00u);
    EXPECT_EQ(shown.getPenWidth(1), 2u);
    EXPECT_EQ(shown.getStyle(1), dsLinePoint);
    EXPECT_TRUE(shown.active().gridOn);
    EXPECT_EQ(shown.getAxisXTitle(), "r");
    EXPECT_EQ(shown.getGraphTitle(), "RDH");
}

}  // namespace
}  // namespace grainex::ui
