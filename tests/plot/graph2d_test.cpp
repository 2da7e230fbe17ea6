#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/graph2d.h"

namespace grainex {
namespace {

const std::vector<double> xs = {1, 2, 3};

// Counts every event the control fires, with the last index it carried.
struct EventLog {
    int graphTitle = 0, diagramTitle = 0, diagramColor = 0, insert = 0, remove = 0;
    int lastIndex = -1;

    void attach(Graph2D& g)
    {
        g.events.onGraphTitleChange = [this] { ++graphTitle; };
        g.events.onDiagramTitleChange = [this](int i) { ++diagramTitle, lastIndex = i; };
        g.events.onDiagramColorChange = [this](int i) { ++diagramColor, lastIndex = i; };
        g.events.onAfterInsertData = [this] { ++insert; };
        g.events.onRemoveDiagram = [this] { ++remove; };
    }
};

TEST(Graph2D, FirstInsertionCreatesOnePanelOfTheControlSizeOverTheGrid)
{
    Graph2D g;
    EXPECT_EQ(g.activeIndex(), -1);
    ASSERT_TRUE(g.divideGraph(1, 2));
    g.resizeControl(600, 300);
    const std::vector<double> ys = {5, 5, 5};
    g.insertData(xs, ys);
    ASSERT_EQ(g.subGraphs().size(), 1u);
    EXPECT_EQ(g.activeIndex(), 0);
    EXPECT_EQ(g.active().rect.width, 300);
    EXPECT_EQ(g.active().rect.height, 300);
    EXPECT_EQ(g.active().diagrams[0].y, ys);
}

TEST(Graph2D, DataRangeFollowsInsertionAndRemoval)
{
    Graph2D g;
    EventLog log;
    log.attach(g);
    const std::vector<double> fives = {5, 5, 5}, zeros = {0, 0, 0}, wide = {-2, 7, 1};
    g.insertData(xs, fives);
    EXPECT_DOUBLE_EQ(g.active().dataY.min, 0);
    EXPECT_DOUBLE_EQ(g.active().dataY.max, 5);
    g.insertData(xs.data(), wide.data(), 3);
    g.setDiagramVisible(false, 1);  // an invisible series still counts
    EXPECT_DOUBLE_EQ(g.active().dataY.min, -2);
    EXPECT_DOUBLE_EQ(g.active().dataY.max, 7);
    g.removeDiagram(0);
    g.removeDiagram(0);
    g.insertData(&xs, &zeros);
    EXPECT_DOUBLE_EQ(g.active().dataY.min, -1);
    EXPECT_DOUBLE_EQ(g.active().dataY.max, 1);
    EXPECT_DOUBLE_EQ(g.active().dataX.min, 1);
    EXPECT_DOUBLE_EQ(g.active().dataX.max, 3);
    EXPECT_EQ(log.insert, 3);
    EXPECT_EQ(log.remove, 2);
}

TEST(Graph2D, InsertionIntoAGridCellCreatesThePanelsUpToIt)
{
    Graph2D g;
    g.resizeControl(900, 600);
    EXPECT_FALSE(g.insertData(xs.data(), xs.data(), 3, 2, 1));  // one row only
    EXPECT_TRUE(g.subGraphs().empty());
    ASSERT_TRUE(g.divideGraph(2, 3));
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{3, 1}, {1, 4}, {0, 1}, {1, 0}})
        EXPECT_FALSE(g.insertData(xs.data(), xs.data(), 3, row, col)) << row << ", " << col;
    ASSERT_TRUE(g.insertData(xs.data(), xs.data(), 3, 2, 2));
    ASSERT_EQ(g.subGraphs().size(), 5u);
    EXPECT_EQ(g.activeIndex(), 4);
    const PanelRect r = g.active().rect;
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.height, 300);
    EXPECT_TRUE(g.subGraphs()[0].diagrams.empty());
    EXPECT_EQ(g.diagramCount(), 1);
}

TEST(Graph2D, DivideGraphRefusesGridsOutsideOneToThreeAndOtherwiseEmpties)
{
    Graph2D g;
    g.insertData(xs, xs);
    for (const auto& [rows, cols] : std::vector<std::pair<int, int>>{{4, 1}, {1, 4}, {0, 2}, {2, -1}}) {
        EXPECT_FALSE(g.divideGraph(rows, cols)) << rows << " × " << cols;
        EXPECT_EQ(g.rows(), 1);
        EXPECT_EQ(g.cols(), 1);
        EXPECT_EQ(g.diagramCount(), 1);
    }
    ASSERT_TRUE(g.divideGraph(3, 2));
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 2);
    EXPECT_TRUE(g.subGraphs().empty());
    EXPECT_EQ(g.activeIndex(), 0);
    EXPECT_FALSE(g.hasActive());
}

TEST(Graph2D, SettersAddressTheLastOrIndexedSeriesAndFireTheirEvents)
{
    Graph2D g;
    EventLog log;
    log.attach(g);
    g.insertData(xs, xs);
    g.insertData(xs, xs);
    g.setDiagramTitle("second");
    EXPECT_EQ(log.lastIndex, 1);
    g.setDiagramTitle("first", 0);
    EXPECT_EQ(log.lastIndex, 0);
    g.setColor(0x0000FF);
    EXPECT_EQ(log.lastIndex, 1);
    g.setColor(0x00FF00, 0);
    g.setPenWidth(3);
    g.setPenStyle(2, 0);
    g.setDiagramStyle(dsCircle, 0);
    g.setGraphTitle("Cu");
    g.setAxisXTitle("2θ");
    g.setAxisYTitle("I");
    EXPECT_EQ(log.diagramTitle, 2);
    EXPECT_EQ(log.diagramColor, 2);
    EXPECT_EQ(log.graphTitle, 1);
    EXPECT_EQ(g.getDiagramTitle(0), "first");
    EXPECT_EQ(g.getDiagramTitle(1), "second");
    EXPECT_EQ(g.getColor(0), 0x00FF00u);
    EXPECT_EQ(g.getColor(1), 0x0000FFu);
    EXPECT_EQ(g.getPenWidth(1), 3u);
    EXPECT_EQ(g.getPenStyle(0), 2);
    EXPECT_EQ(g.getStyle(0), dsCircle);
    EXPECT_EQ(g.getStyle(1), dsLine);
    EXPECT_EQ(g.getGraphTitle(), "Cu");
    EXPECT_EQ(g.getAxisXTitle(), "2θ");
    EXPECT_EQ(g.getAxisYTitle(), "I");
}

TEST(Graph2D, CombStyleOfTheLastSeriesBringsTheYRangeDownToZero)
{
    struct Case {
        std::vector<double> ys;
        double expectedMin;
    };
    const std::vector<Case> cases = {{{2, 5, 3}, 0}, {{-3, 5, 1}, -3}};
    for (const Case& c : cases) {
        Graph2D g;
        g.insertData(xs, c.ys);
        g.setDiagramStyle(dsPoint);
        EXPECT_DOUBLE_EQ(g.active().dataY.min, c.ys[0] < 0 ? -3 : 2);
        g.setDiagramStyle(dsComb);
        EXPECT_DOUBLE_EQ(g.active().dataY.min, c.expectedMin);
        EXPECT_EQ(g.getStyle(0), dsComb);
    }
    Graph2D indexed;  // by index, only the style changes
    const std::vector<double> ys = {2, 5, 3};
    indexed.insertData(xs, ys);
    indexed.setDiagramStyle(dsComb, 0);
    EXPECT_DOUBLE_EQ(indexed.active().dataY.min, 2);
}

TEST(Graph2D, IndexesOutsideTheSeriesAndAControlWithoutPanelsAreIgnored)
{
    Graph2D g;
    EventLog log;
    log.attach(g);
    const auto touchEverything = [&g] {
        g.setDiagramTitle("t");
        g.setDiagramTitle("t", 5);
        g.setColor(1, -1);
        g.setColor(1);
        g.setDiagramStyle(dsComb);
        g.setDiagramStyle(dsComb, 7);
        g.setPenWidth(2, 3);
        g.setPenStyle(1, 3);
        g.setDiagramVisible(false, 3);
        g.removeDiagram(3);
        g.removeDiagram(-1);
    };
    touchEverything();  // no panel yet
    g.setGraphTitle("no panel");
    g.setMargin({});
    EXPECT_EQ(g.getGraphTitle(), "0");
    EXPECT_EQ(g.getAxisXTitle(), "axis");
    EXPECT_DOUBLE_EQ(g.getTranformation().scaleX, 1);

    g.insertData(xs, xs);
    g.setDiagramTitle("kept");
    g.divideGraph(1, 1);
    touchEverything();  // a grid without panels
    g.insertData(xs, xs);
    touchEverything();  // indexes past the one series, and the last one
    EXPECT_EQ(g.diagramCount(), 1);
    EXPECT_FALSE(g.getDiagramVisible(3));
    EXPECT_FALSE(g.getDiagramVisible(-1));
    EXPECT_EQ(g.getColor(9), clBlack);
    EXPECT_EQ(g.getStyle(9), dsLine);
    EXPECT_EQ(g.getPenWidth(9), 1u);
    EXPECT_EQ(g.getDiagramTitle(9), "");
    EXPECT_DOUBLE_EQ(g.getDiagramMinMaxY(9).max, 1);
    EXPECT_EQ(log.remove, 0);
    EXPECT_EQ(log.graphTitle, 0);
    EXPECT_EQ(log.diagramTitle, 2);  // only while a last series existed
}

TEST(Graph2D, ResizeLaysOutThePanelsThatHoldSeries)
{
    Graph2D g;
    ASSERT_TRUE(g.divideGraph(2, 2));
    g.insertData(xs.data(), xs.data(), 3, 1, 2);
    g.insertData(xs.data(), xs.data(), 3, 2, 2);
    g.resizeControl(801, 401);
    const std::vector<PanelRect> expected = {
        {0, 0, 100, 100}, {400, 0, 400, 200}, {0, 0, 100, 100}, {400, 200, 400, 200}};
    ASSERT_EQ(g.subGraphs().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const PanelRect& r = g.subGraphs()[i].rect;
        EXPECT_EQ(r.left, expected[i].left) << i;
        EXPECT_EQ(r.top, expected[i].top) << i;
        EXPECT_EQ(r.width, expected[i].width) << i;
        EXPECT_EQ(r.height, expected[i].height) << i;
    }
}

TEST(Graph2D, MarginChangeRecomputesTheTransformation)
{
    Graph2D g;
    g.resizeControl(400, 300);
    g.insertData(xs, xs);
    g.active().axisX = {0, 10, 1, "x", 1};
    g.active().axisY = {0, 5, 1, "y", 1};
    g.setMargin({20, 80, 10, 40});
    const Transformation t = g.getTranformation();
    EXPECT_DOUBLE_EQ(t.scaleX, 30);  // (400 − 80 − 20) / 10
    EXPECT_EQ(t.pixelX(0), 20);
    EXPECT_EQ(t.pixelY(5), 10);
    EXPECT_EQ(t.pixelY(0), 260);
}

TEST(Graph2D, FloatFormatIsSharedByAllControls)
{
    Graph2D::setFloatFormat(3, 2);
    EXPECT_EQ(Graph2D::floatFormat().precision, 3);
    EXPECT_EQ(Graph2D::floatFormat().digits, 2);
    Graph2D::setFloatFormat(4, 4);
    EXPECT_EQ(Graph2D::floatFormat().precision, 4);
}

TEST(DiagramStyleNames, ListTheStylesInValueOrder)
{
    const std::vector<std::string> expected = {"Line",         "Point",         "Circle",       "Comb",
                                               "Line & Point", "Line & Circle", "Rod on axis X"};
    EXPECT_EQ(diagramStyleNames(), expected);
    EXPECT_EQ(static_cast<int>(diagramStyleNames().size()), diagramStyleCount);
}

}  // namespace
}  // namespace grainex
