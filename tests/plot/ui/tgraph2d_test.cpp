#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "plot/ui/tgraph2d.h"

namespace grainex::ui {
namespace {

const std::vector<double> xs = {0, 1, 2}, ys = {1, 3, 2};

TEST(TGraph2D, StartsAt250PixelsSquareWithoutPanels)
{
    TGraph2D graph;
    EXPECT_EQ(graph.size(), QSize(250, 250));
    EXPECT_EQ(graph.controlWidth(), 250);
    EXPECT_TRUE(graph.subGraphs().empty());
}

TEST(TGraph2D, ControlEventsArriveAsSignals)
{
    TGraph2D graph;
    QSignalSpy inserted(&graph, &TGraph2D::afterInsertData);
    QSignalSpy titled(&graph, &TGraph2D::diagramTitleChanged);
    QSignalSpy coloured(&graph, &TGraph2D::diagramColorChanged);
    QSignalSpy graphTitled(&graph, &TGraph2D::graphTitleChanged);
    QSignalSpy removed(&graph, &TGraph2D::diagramRemoved);
    QSignalSpy painted(&graph, &TGraph2D::painted);
    graph.insertData(xs, ys);
    graph.insertData(xs, ys);
    graph.setDiagramTitle("first", 0);
    graph.setColor(0xFF);
    graph.setGraphTitle("Cu");
    graph.removeDiagram(0);
    graph.toImage();
    EXPECT_EQ(inserted.count(), 2);
    ASSERT_EQ(titled.count(), 1);
    EXPECT_EQ(titled.at(0).at(0).toInt(), 0);
    ASSERT_EQ(coloured.count(), 1);
    EXPECT_EQ(coloured.at(0).at(0).toInt(), 1);
    EXPECT_EQ(graphTitled.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(painted.count(), 1);
}

TEST(TGraph2D, ResizingLaysOutThePanelsAndTheImageMatchesTheScreen)
{
    TGraph2D graph;
    ASSERT_TRUE(graph.divideGraph(1, 2));
    graph.insertData(xs.data(), ys.data(), 3, 1, 2);
    graph.show();
    graph.resize(640, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    EXPECT_TRUE(QTest::qWaitFor([&] { return graph.controlWidth() == 640; }));
    const PanelRect r = graph.active().rect;
    EXPECT_EQ(r.left, 320);
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 300);
    const QImage image = graph.toImage();
    EXPECT_EQ(image.size(), QSize(640, 300));
    EXPECT_EQ(image, graph.grab().toImage().convertToFormat(image.format()));
}

TEST(TGraph2D, DoubleClickIsReported)
{
    TGraph2D graph;
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    QSignalSpy doubleClicked(&graph, &TGraph2D::doubleClicked);
    QTest::mouseDClick(&graph, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(doubleClicked.count(), 1);
}

}  // namespace
}  // namespace grainex::ui
