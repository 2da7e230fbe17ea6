#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

#include "plot/graph2d.h"
#include "plot/ui/qt_canvas.h"

namespace grainex::ui {
namespace {

constexpr TColor red = 0x0000FF;
constexpr TColor green = 0x00A000;

QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool isColor(const QImage& image, int x, int y, TColor color)
{
    return image.pixelColor(x, y) == toQColor(color);
}

// The smallest rectangle holding every pixel that is not white.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(QtCanvas, ColoursAreRedInTheLowByte)
{
    EXPECT_EQ(toQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(toQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(toQColor(0x123456), QColor(0x56, 0x34, 0x12));
}

TEST(QtCanvas, ShapesCoverTheirBoxWithoutRightAndBottomEdges)
{
    QImage image = whiteImage(40, 40);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.setPen(red, 1, psSolid);
        canvas.setBrush(green);
        canvas.rectangle(10, 10, 20, 20);
    }
    EXPECT_TRUE(isColor(image, 10, 10, red));
    EXPECT_TRUE(isColor(image, 19, 19, red));
    EXPECT_TRUE(isColor(image, 15, 15, green));
    EXPECT_EQ(inkBounds(image), QRect(10, 10, 10, 10));
}

TEST(QtCanvas, LinesJoinIntegerPixelsInclusively)
{
    QImage image = whiteImage(40, 40);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.setPen(red, 1, psSolid);
        canvas.moveTo(5, 7);
        canvas.lineTo(30, 7);
        canvas.lineTo(30, 20);
    }
    EXPECT_EQ(inkBounds(image), QRect(QPoint(5, 7), QPoint(30, 20)));
    EXPECT_TRUE(isColor(image, 30, 20, red));
}

TEST(QtCanvas, PenStylesBreakTheLineExceptSolid)
{
    for (const TPenStyle style : {0, 1, 2, 3, 4}) {
        QImage image = whiteImage(120, 3);
        {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            canvas.setPen(clBlack, 1, style);
            canvas.moveTo(0, 1);
            canvas.lineTo(119, 1);
        }
        int gaps = 0;
        for (int x = 0; x < 120; ++x)
            gaps += image.pixel(x, 1) == qRgb(255, 255, 255);
        if (style == psSolid)
            EXPECT_EQ(gaps, 0);
        else
            EXPECT_GT(gaps, 10) << style;
    }
}

TEST(QtCanvas, TextHangsFromItsTopLeftCornerOrReadsUpwardsFromIt)
{
    const std::string text = "Hg 12";
    for (const bool rotated : {false, true}) {
        QImage image = whiteImage(200, 200);
        int width = 0, height = 0;
        {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            canvas.setFont({"Arial", 9, false});
            canvas.clearBrush();
            width = canvas.textWidth(text);
            height = canvas.textHeight(text);
            if (rotated)
                canvas.textOutRotated(60, 150, text);
            else
                canvas.textOut(60, 150, text);
        }
        const QRect box = rotated ? QRect(60, 150 - width, height, width + 1) : QRect(60, 150, width, height);
        const QRect ink = inkBounds(image);
        EXPECT_TRUE(box.contains(ink)) << rotated;
        EXPECT_GT(ink.width() * ink.height(), box.width() * box.height() / 4) << rotated;
    }
}

TEST(QtCanvas, TextStandsOnTheBrushWhenOneIsSet)
{
    QImage image = whiteImage(100, 40);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.setFont({"Arial", 9, false});
        canvas.setBrush(0x00FFFF);
        canvas.setFontColor(red);
        canvas.textOut(10, 10, "..");
    }
    EXPECT_TRUE(isColor(image, 10, 10, 0x00FFFF));
    EXPECT_TRUE(isColor(image, 9, 10, clWhite));
}

// A 400 × 400 control: plotting area 50 … 350 both ways.
QImage render(Graph2D& graph, int width = 400, int height = 400)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    renderGraph(graph, painter, QSize(width, height));
    return image;
}

Graph2D oneSeries(const std::vector<double>& x, const std::vector<double>& y, diagramStyle style, TColor color)
{
    Graph2D g;
    g.insertData(x, y);
    g.setColor(color);
    g.setDiagramStyle(style);
    return g;
}

TEST(RenderGraph, AxesAndACombBarWhereTheScaleSays)
{
    Graph2D g = oneSeries({2, 4, 6}, {3, 1, 2}, dsComb, red);  // x 2 … 6, y 0 … 3
    const QImage image = render(g);
    EXPECT_EQ(g.controlWidth(), 400);
    EXPECT_TRUE(isColor(image, 120, 350, clBlack));  // x axis
    EXPECT_TRUE(isColor(image, 0, 0, clWhite));
    for (int y = 251; y < 350; ++y)
        ASSERT_TRUE(isColor(image, 200, y, red)) << y;  // the bar at x = 4 from 0 up to 1
    EXPECT_TRUE(isColor(image, 200, 245, clWhite));
}

TEST(RenderGraph, AClippedLineEndsAtTheFrame)
{
    Graph2D g = oneSeries({3, 5}, {1, 1}, dsLine, red);
    g.active().axisX = {2, 4, 1, "x", 1};
    // y labels narrow enough for the 50-pixel margin to hold them and the y title.
    g.active().axisY = {0, 1, 0.5, "y", 1};
    const QImage image = render(g);
    EXPECT_TRUE(isColor(image, 50, 120, clBlack));  // y axis
    for (int x = 200; x <= 350; ++x)
        ASSERT_TRUE(isColor(image, x, 50, red)) << x;
    for (int x = 351; x < 400; ++x)
        ASSERT_TRUE(isColor(image, x, 50, clWhite)) << x;
}

TEST(RenderGraph, LegendShowsASampleLineInTheSeriesColour)
{
    // The curve runs from the top left to the bottom right, away from the legend.
    Graph2D g = oneSeries({0, 1}, {1, 0}, dsLine, green);
    g.setDiagramTitle("Cu");
    g.active().legendOn = true;
    const QImage image = render(g);
    std::vector<QPoint> sample;
    for (int y = 50; y < 120; ++y)
        for (int x = 250; x < 350; ++x)
            if (isColor(image, x, y, green))
                sample.push_back({x, y});
    ASSERT_GE(sample.size(), 10u);
    EXPECT_LE(sample.size(), 11u);
    for (const QPoint& p : sample)
        EXPECT_EQ(p.y(), sample.front().y());
}

// A wave with noise, far denser than the pixel columns, as a measured
// pattern is; a few waves across the plot make steep flanks.
std::vector<double> noisyWave(std::size_t n, double noise)
{
    std::vector<double> y(n);
    unsigned state = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        const double r = static_cast<double>((state >> 16) & 0x7FFF) / 32768.0 - 0.5;
        y[i] = std::sin(static_cast<double>(i) * 20.0 / static_cast<double>(n)) * 3 + noise * r;
    }
    return y;
}

TEST(RenderGraph, ReducedLongSeriesLooksLikeTheFullPolyline)
{
    struct Case {
        std::size_t n;
        double noise;
        unsigned penWidth;
    };
    for (const Case c : {Case{1000000, 0.5, 1}, Case{1000000, 0.005, 1}, Case{20000, 0.005, 2}}) {
        std::vector<double> x(c.n);
        for (std::size_t i = 0; i < c.n; ++i)
            x[i] = static_cast<double>(i) * 0.001;
        const std::vector<double> y = noisyWave(c.n, c.noise);
        Graph2D g = oneSeries(x, y, dsLine, red);
        g.setPenWidth(c.penWidth);
        const QImage reduced = render(g, 1000, 700);

        g.setDiagramVisible(false, 0);
        QImage full = render(g, 1000, 700);
        {
            QPainter painter(&full);
            QtCanvas canvas(painter);
            canvas.setPen(red, static_cast<int>(c.penWidth), psSolid);
            const Transformation& t = g.currentTransformation;
            canvas.moveTo(t.pixelX(x[0]), t.pixelY(y[0]));
            for (std::size_t i = 1; i < c.n; ++i)
                canvas.lineTo(t.pixelX(x[i]), t.pixelY(y[i]));
        }
        EXPECT_TRUE(reduced == full) << c.n << " points, noise " << c.noise << ", pen width " << c.penWidth;
    }
}

}  // namespace
}  // namespace grainex::ui
