#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "plot/graph_painter.h"
#include "recording_canvas.h"

namespace grainex {
namespace {

using test::RecordedLine;
using test::RecordingCanvas;

constexpr TColor red = 0x0000FF;

// A 400 × 400 control (plotting area 50 … 350 both ways) with one series.
Graph2D oneSeries(const std::vector<double>& x, const std::vector<double>& y, diagramStyle style = dsLine)
{
    Graph2D g;
    g.resizeControl(400, 400);
    g.insertData(x, y);
    g.setColor(red);
    g.setDiagramStyle(style);
    return g;
}

void fixAxis(TAxis& axis, double min, double max, double step)
{
    axis = {min, max, step, axis.title, 1};
}

std::vector<std::tuple<int, int, int, int>> linesIn(const RecordingCanvas& c, TColor color)
{
    std::vector<std::tuple<int, int, int, int>> found;
    for (const RecordedLine& l : c.lines)
        if (l.pen.color == color)
            found.emplace_back(l.x1, l.y1, l.x2, l.y2);
    return found;
}

bool drewLine(const RecordingCanvas& c, int x1, int y1, int x2, int y2)
{
    const auto all = linesIn(c, clBlack);
    return std::find(all.begin(), all.end(), std::tuple{x1, y1, x2, y2}) != all.end();
}

TEST(PaintGraph, AxesTicksLabelsAndTitlesSitWhereTheScaleSays)
{
    // x 0 … 7.3 on 400 pixels: step 1, limits 0 … 8; y 0 … 50: step 10.
    Graph2D g = oneSeries({0, 7.3}, {0, 50});
    RecordingCanvas c;
    paintGraph(g, c);

    EXPECT_DOUBLE_EQ(g.active().axisX.max, 8);
    EXPECT_DOUBLE_EQ(g.active().axisX.step, 1);
    EXPECT_TRUE(drewLine(c, 50, 350, 350, 350));  // x axis
    EXPECT_TRUE(drewLine(c, 50, 350, 50, 50));    // y axis
    EXPECT_TRUE(drewLine(c, 87, 348, 87, 355));   // x tick at 1: 50 + 37.5, truncated
    EXPECT_TRUE(drewLine(c, 52, 290, 45, 290));   // y tick at 10
    struct Label {
        std::string text;
        int x, y;
    };
    const std::vector<Label> labels = {
        {"1", 84, 360},      // centred on 87, top at yB + th/2 + 5
        {"8", 347, 360},     // the last tick, at the axis end
        {"50", 33, 45},      // right-aligned 5 pixels left of the axis, centred on the tick
        {"axis", 188, 370},  // x title: centred under the middle, one line below the labels
    };
    for (const Label& l : labels) {
        const test::RecordedText* t = c.findText(l.text);
        ASSERT_NE(t, nullptr) << l.text;
        EXPECT_EQ(t->x, l.x) << l.text;
        EXPECT_EQ(t->y, l.y) << l.text;
        EXPECT_EQ(t->font.face, "Arial");
    }
    const auto yTitle = std::find_if(c.texts.begin(), c.texts.end(), [](const auto& t) { return t.rotated; });
    ASSERT_NE(yTitle, c.texts.end());
    EXPECT_EQ(yTitle->x, 18);   // leftmost label 33, less 1.5 text heights
    EXPECT_EQ(yTitle->y, 212);  // middle of the axis plus half the title
    EXPECT_EQ(linesIn(c, red), (std::vector<std::tuple<int, int, int, int>>{{50, 350, 323, 50}}));
}

// A 2θ of 1e308 degrees is infinite in radians: the x axis gets no limits
// and every x pixel lands off the canvas, none out of the integers' range.
TEST(PaintGraph, InfiniteDataDrawsOffTheCanvas)
{
    Graph2D g = oneSeries({5, std::numeric_limits<double>::infinity()}, {0, 1});
    RecordingCanvas c;
    paintGraph(g, c);
    const auto offCanvas = [](int v) { return std::abs(v) <= 2 * kPixelLimit; };
    ASSERT_FALSE(c.lines.empty());
    for (const RecordedLine& l : c.lines)
        EXPECT_TRUE(offCanvas(l.x1) && offCanvas(l.y1) && offCanvas(l.x2) && offCanvas(l.y2))
            << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
    for (const test::RecordedText& t : c.texts)
        EXPECT_TRUE(offCanvas(t.x) && offCanvas(t.y)) << t.text << " at " << t.x << "," << t.y;
}

// Labels such as "1.2E0009" (48 pixels wide) and the y title (10 high) do
// not fit the 50-pixel margin: the axis moves right until both stand inside
// the control, 15 + 48 + 5 pixels from its edge.
TEST(PaintGraph, WideYLabelsWidenTheLeftMargin)
{
    Graph2D g = oneSeries({0, 1}, {0, 1.2e9});
    RecordingCanvas c;
    paintGraph(g, c);
    ASSERT_NE(c.findText("1.2E0009"), nullptr);
    EXPECT_TRUE(drewLine(c, 68, 350, 68, 50)) << "y axis";
    EXPECT_EQ(g.active().transformation.pixelX(0), 68);
    EXPECT_EQ(g.active().margin.left, 50) << "the panel keeps its own margin";
    for (const test::RecordedText& t : c.texts)
        EXPECT_GE(t.x, 0) << t.text;
    const auto yTitle = std::find_if(c.texts.begin(), c.texts.end(), [](const auto& t) { return t.rotated; });
    ASSERT_NE(yTitle, c.texts.end());
    EXPECT_EQ(yTitle->x, 0);
}

TEST(PaintGraph, ATickNextToZeroReadsZero)
{
    Graph2D g = oneSeries({0, 1}, {-0.3, 0.7});
    fixAxis(g.active().axisY, -0.3, 0.7, 0.1);  // -0.3 + 3 × 0.1 is not quite zero
    RecordingCanvas c;
    paintGraph(g, c);
    EXPECT_NE(c.findText("0"), nullptr);
    EXPECT_NE(c.findText("-0.1"), nullptr);
    for (const auto& t : c.texts)
        EXPECT_EQ(t.text.find('E'), std::string::npos) << t.text;
}

TEST(PaintGraph, APanelShorterThanATickDrawsNoTicksAndKeepsTheDataLimits)
{
    Graph2D g;
    g.resizeControl(40, 45);
    g.insertData(std::vector<double>{1, 7}, std::vector<double>{2, 3});
    RecordingCanvas c;
    paintGraph(g, c);
    EXPECT_DOUBLE_EQ(g.active().axisX.step, 0);
    EXPECT_DOUBLE_EQ(g.active().axisX.min, 1);
    EXPECT_DOUBLE_EQ(g.active().axisY.max, 3);
    EXPECT_TRUE(std::isfinite(g.currentTransformation.scaleX));
    EXPECT_TRUE(std::isfinite(g.currentTransformation.scaleY));
    EXPECT_EQ(c.lines.size(), 3u);  // two axis lines and the series
    for (const auto& t : c.texts)
        EXPECT_EQ(t.text, "axis");
}

TEST(PaintGraph, GraphTitleZeroMeansNone)
{
    for (const std::string title : {"0", "Cu"}) {
        Graph2D g = oneSeries({0, 1}, {0, 1});
        g.setGraphTitle(title);
        g.active().titleBackground = 0x00FFFF;
        RecordingCanvas c;
        paintGraph(g, c);
        const test::RecordedText* t = c.findText(title);
        if (title == "0") {
            for (const auto& text : c.texts)
                EXPECT_FALSE(text.font.bold);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->font.bold);
        EXPECT_EQ(t->x, 194);  // (400 − 12) / 2
        EXPECT_EQ(t->y, 10);   // one text height below the top
        EXPECT_EQ(t->brush, 0x00FFFFu);
    }
}

TEST(PaintGraph, CombBarsRiseFromZero)
{
    Graph2D g = oneSeries({2, 4, 6}, {3, 1, 2}, dsComb);  // y 0 … 3, x 2 … 6 over 300 pixels
    RecordingCanvas c;
    paintGraph(g, c);
    EXPECT_EQ(linesIn(c, red), (std::vector<std::tuple<int, int, int, int>>{
                                   {50, 350, 50, 50}, {200, 350, 200, 250}, {350, 350, 350, 150}}));
}

TEST(PaintGraph, FixedLimitsClipLinesAtTheFrame)
{
    struct Case {
        std::vector<double> x, y;
        std::vector<std::tuple<int, int, int, int>> expected;
    };
    // x fixed 2 … 4 (150 pixels per unit from 50), y automatic 0 … 1.
    const std::vector<Case> cases = {
        {{3, 5}, {1, 1}, {{200, 50, 350, 50}}},  // leaves on the right
        {{1, 3}, {1, 1}, {{50, 50, 200, 50}}},   // enters from the left
        {{1, 5}, {1, 1}, {}},                    // both ends outside
        {{3, 3.5, 6, 2}, {1, 0, 0, 1}, {{200, 50, 275, 350}, {275, 350, 350, 350}, {350, 200, 50, 50}}},
    };
    for (const Case& k : cases) {
        Graph2D g = oneSeries(k.x, k.y);
        fixAxis(g.active().axisX, 2, 4, 1);
        RecordingCanvas c;
        paintGraph(g, c);
        EXPECT_EQ(linesIn(c, red), k.expected) << k.x.front() << " … " << k.x.back();
    }
}

TEST(PaintGraph, MarksOutsideFixedLimitsAreLeftOut)
{
    for (const diagramStyle style : {dsPoint, dsCircle, dsComb}) {
        Graph2D g = oneSeries({1, 3, 5}, {1, 1, 1}, style);
        fixAxis(g.active().axisX, 2, 4, 1);
        RecordingCanvas c;
        paintGraph(g, c);
        const std::size_t marks = style == dsComb ? linesIn(c, red).size() : c.ellipses.size();
        EXPECT_EQ(marks, 1u) << style;
    }
    // Rods stand on the x axis: only where the y limits include zero.
    for (const double ymin : {0.5, -1.0}) {
        Graph2D g = oneSeries({3, 3.5}, {1, -1}, dsRodOnAxisX);
        fixAxis(g.active().axisX, 2, 4, 1);
        fixAxis(g.active().axisY, ymin, 2, 0.5);
        RecordingCanvas c;
        paintGraph(g, c);
        const auto rods = linesIn(c, red);
        if (ymin > 0) {
            EXPECT_TRUE(rods.empty());
        } else {
            EXPECT_EQ(rods, (std::vector<std::tuple<int, int, int, int>>{{200, 350, 200, 340}, {275, 350, 275, 360}}));
        }
    }
}

TEST(PaintGraph, MarksOnAPixelAlreadyMarkedAreNotDrawnAgain)
{
    struct Case {
        diagramStyle style;
        std::vector<double> x;
        std::size_t marks;  // discs or circles, bars or rods
    };
    // Fixed axes 0 … 10: 30 pixels per unit; 5 and 5.001 share a pixel.
    const std::vector<Case> cases = {
        {dsPoint, {5, 5.001, 7, 5, 5.001}, 2}, {dsCircle, {5, 5.001, 7}, 2},
        {dsCircle, {5, 7, 5.001}, 3},  // a white circle on top hides part of the one before
        {dsComb, {5, 7, 5.001, 5}, 2},         {dsRodOnAxisX, {5, 7, 5.001}, 2},
    };
    for (const Case& k : cases) {
        Graph2D g = oneSeries(k.x, std::vector<double>(k.x.size(), 5.0), k.style);
        fixAxis(g.active().axisX, 0, 10, 1);
        fixAxis(g.active().axisY, 0, 10, 1);
        RecordingCanvas c;
        paintGraph(g, c);
        EXPECT_EQ(c.ellipses.size() + linesIn(c, red).size(), k.marks) << k.style;
        if (k.style == dsPoint || k.style == dsCircle) {
            EXPECT_EQ(c.ellipses.front().left, 199);  // (px − w, py − w, px + w + 1, py + w + 1)
            EXPECT_EQ(c.ellipses.front().bottom, 202);
        }
    }
}

TEST(PaintGraph, ALongSolidLineIsReducedPerPixelColumnADashedOneIsNot)
{
    std::vector<double> x(100000), y(100000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<double>(i);
        y[i] = std::sin(static_cast<double>(i) * 0.37);
    }
    Graph2D g = oneSeries(x, y);
    RecordingCanvas c;
    paintGraph(g, c);
    const auto lines = linesIn(c, red);
    EXPECT_LE(lines.size(), 4u * 301u);  // into the column, then first, lowest, highest, last
    EXPECT_GE(lines.size(), 300u);

    g.setPenStyle(1, 0);  // dashes restart with each segment: every one is drawn
    RecordingCanvas dashed;
    paintGraph(g, dashed);
    EXPECT_EQ(linesIn(dashed, red).size(), x.size() - 1);
}

TEST(PaintGraph, InvisibleSeriesAreNotDrawn)
{
    Graph2D g = oneSeries({0, 1}, {0, 1});
    g.setDiagramVisible(false, 0);
    RecordingCanvas c;
    paintGraph(g, c);
    EXPECT_TRUE(linesIn(c, red).empty());
    EXPECT_DOUBLE_EQ(g.active().axisY.max, 1);
}

TEST(PaintGraph, LegendIsABitmapBoxWithASampleAndTitlePerSeries)
{
    for (const int position : {0, 2, 1}) {
        Graph2D g = oneSeries({0, 1}, {0, 1});
        g.setDiagramTitle("Cu");
        g.insertData(std::vector<double>{0, 1}, std::vector<double>{1, 0});
        g.setDiagramTitle("Au 111");
        g.setColor(0x00FF00);
        g.setDiagramStyle(dsPoint);
        g.active().legendOn = true;
        g.active().legendPosition = position;
        g.active().legendFrameColor = 0x808080;
        RecordingCanvas c;
        paintGraph(g, c);
        if (position == 1) {
            EXPECT_TRUE(c.bitmaps.empty());
            continue;
        }
        ASSERT_EQ(c.bitmaps.size(), 1u);
        const test::RecordedBitmap& b = c.bitmaps[0];
        EXPECT_EQ(b.x, position == 0 ? 50 : 274);  // 400 − 50 − box width 76
        EXPECT_EQ(b.y, 50);
        EXPECT_EQ(b.content->bitmapWidth, 76);  // pad 10 + sample 30 + "Au 111" 36
        EXPECT_EQ(b.content->bitmapHeight, 40);
        ASSERT_EQ(b.content->rectangles.size(), 1u);
        EXPECT_EQ(b.content->rectangles[0].pen.color, 0x808080u);
        EXPECT_EQ(b.content->findText("Cu")->y, 10);
        EXPECT_EQ(b.content->findText("Au 111")->x, 30);
        EXPECT_EQ(b.content->findText("Au 111")->y, 20);
        EXPECT_EQ(linesIn(*b.content, red), (std::vector<std::tuple<int, int, int, int>>{{10, 15, 20, 15}}));
        ASSERT_EQ(b.content->ellipses.size(), 1u);
        EXPECT_EQ(b.content->ellipses[0].brush, 0x00FF00u);
        EXPECT_EQ(b.content->ellipses[0].top, 24);  // a disc round (15, 25)
    }
}

TEST(PaintGraph, HintsSitAtTheCurveEndInInverseColoursThatAreUndoneAfterwards)
{
    Graph2D g;
    g.resizeControl(800, 400);
    ASSERT_TRUE(g.divideGraph(1, 2));
    const std::vector<double> x = {0, 8}, y = {0, 5};
    g.insertData(x.data(), y.data(), 2, 1, 1);
    g.setColor(red);
    g.active().diagrams[0].hint = "(111)";
    g.active().hintsOn = true;
    g.insertData(x.data(), y.data(), 2, 1, 2);
    RecordingCanvas c;
    paintGraph(g, c);
    const test::RecordedText* hint = c.findText("(111)");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->x, 355);  // pixel of the largest x, plus 5
    EXPECT_EQ(hint->y, 50);   // pixel of the last y
    EXPECT_EQ(hint->color, red);
    EXPECT_EQ(hint->brush, 0xFFFF00u);
    const test::RecordedText& nextPanelLabel = c.texts.back();
    EXPECT_EQ(nextPanelLabel.color, clBlack);
    EXPECT_EQ(nextPanelLabel.brush, clWhite);
}

TEST(PaintGraph, BackgroundFrameAndPaintEvent)
{
    for (const bool box : {false, true}) {
        Graph2D g;
        g.BoxOn = box;
        int painted = 0;
        g.events.onPaint = [&painted] { ++painted; };
        RecordingCanvas c;
        paintGraph(g, c);
        ASSERT_EQ(c.rectangles.size(), 1u);
        EXPECT_EQ(c.rectangles[0].right, 250);
        EXPECT_EQ(c.rectangles[0].brush, clWhite);
        EXPECT_EQ(c.rectangles[0].pen.color, box ? clBlack : clWhite);
        EXPECT_TRUE(c.lines.empty());  // nothing else without series
        EXPECT_EQ(painted, 1);
    }
}

}  // namespace
}  // namespace grainex
