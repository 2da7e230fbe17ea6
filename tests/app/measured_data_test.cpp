#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/measured_data.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::RecordingHost;
using V = std::vector<double>;

namespace {
// What a failed read must leave in place.
MeasuredCurve previousCurve()
{
    return {{-1.0}, {-2.0}};
}

std::string numberedLines(int count, const char* lineEnd)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + " " + std::to_string(100 + i) + lineEnd;
    return text;
}
}  // namespace

TEST(NumOfLines, CountsLinesThatAreNotEmpty)
{
    std::string hundred = numberedLines(50, "\n") + "\n" + numberedLines(50, "\r\n");
    EXPECT_EQ(numOfLines(hundred), 100u);  // the empty line in the middle is not counted
    const struct {
        const char* text;
        std::size_t lines;
    } cases[] = {
        {"", 0}, {"\n\r\n\n", 0}, {"a", 1}, {"a\n\n", 1}, {"a\r\n\r\nb", 2}, {"  \n\t\n", 2}, {"a\rb\n", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numOfLines(c.text), c.lines) << c.text;
}

TEST(ReadDatFile, ReadsOnePointFromEveryLineThatIsNotEmpty)
{
    MeasuredCurve curve;
    std::string error;
    ASSERT_TRUE(readDATfile("1 10\r\n\n+2.5\t-20 0.3\n3e-1   3E2", curve, error)) << error;
    EXPECT_EQ(curve.x, (V{1, 2.5, 0.3}));
    EXPECT_EQ(curve.y, (V{10, -20, 300}));

    const std::string hundred = numberedLines(50, "\n") + "\n" + numberedLines(50, "\n");
    ASSERT_TRUE(readDATfile(hundred, curve, error));
    EXPECT_EQ(curve.size(), 100u);
}

TEST(ReadDatFile, RefusesMissingOrUnreadableNumbersAndKeepsTheCurve)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "the file holds no data"},
        {"\r\n\n", "the file holds no data"},
        {"1 2\n3\n", "line 2: x and y expected"},
        {"1 2\n  \n3 4\n", "line 2: x and y expected"},  // a line of blanks announces a point
        {"1 2\n3 four\n", "line 2: 'four' is not a number"},
        {"1 2\n3 4,5\n", "line 2: '4,5' is not a number"},
        {"1 2\n0x10 4\n", "line 2: '0x10' is not a number"},
        {"1 inf\n", "line 1: 'inf' is not a number"},
        {"1 2\n\x01\xff\x7f 4\n", "line 2: '?"
                                  "?"
                                  "?' is not a number"},
        {"1 2.000000000000000000000000000000000000000000000000x",
         "line 1: '2.000000000000000000000000000000...' is not a number"},
    };
    for (const auto& c : cases) {
        MeasuredCurve curve = previousCurve();
        std::string error;
        EXPECT_FALSE(readDATfile(c.text, curve, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(curve.x, V{-1.0});
        EXPECT_EQ(curve.y, V{-2.0});
    }
}

TEST(ReadXyzFile, ReadsTheAnnouncedPointsAfterTheCountAndComment)
{
    const struct {
        const char* text;
        V x;
        V y;
    } cases[] = {
        {"3\ncomment 1 2\n1 10\n2 20\n3 30\n", {1, 2, 3}, {10, 20, 30}},
        {"2 points\r\n\r\n1 10\r\n\r\n  \r\n2 20", {1, 2}, {10, 20}},  // lines without fields are passed over
        {"2.9\nc\n1 10\n2 20\n3 30\n", {1, 2}, {10, 20}},              // the count is truncated; later lines unread
        {"+1\nc\n1 10 extra\nnot read\n", {1}, {10}},
    };
    for (const auto& c : cases) {
        MeasuredCurve curve;
        std::string error;
        ASSERT_TRUE(readXYZfile(c.text, curve, error)) << c.text << ": " << error;
        EXPECT_EQ(curve.x, c.x) << c.text;
        EXPECT_EQ(curve.y, c.y) << c.text;
    }
}

TEST(ReadXyzFile, RefusesBadCountsAndMissingPointsAndKeepsTheCurve)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "the file is empty"},
        {"\nc\n1 2\n", "line 1: the number of points expected"},
        {"0\nc\n1 2\n", "line 1: the number of points is 0"},
        {"0.5\nc\n1 2\n", "line 1: the number of points is 0"},
        {"-1\nc\n1 2\n", "line 1: the number of points is negative"},
        {"many\nc\n1 2\n", "line 1: 'many' is not a number of points"},
        {"1e400\nc\n1 2\n", "line 1: '1e400' is not a number of points"},
        {"2\n", "the comment line after the number of points is missing"},
        {"3\nc\n1 10\n2 20\n", "the file holds 2 of the 3 points its first line announces"},
        {"1e300\nc\n1 10\n", "the file holds 1 of the 1e+300 points its first line announces"},
        {"2\nc\n1 10\n2\n", "line 4: x and y expected"},
        {"2\nc\n1 10\nnan 2\n", "line 4: 'nan' is not a number"},
    };
    for (const auto& c : cases) {
        MeasuredCurve curve = previousCurve();
        std::string error;
        EXPECT_FALSE(readXYZfile(c.text, curve, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(curve.x, V{-1.0});
    }
}

TEST(GetExtension, IsWhatFollowsTheLastDot)
{
    EXPECT_EQ(getExtension("points.xyz"), "xyz");
    EXPECT_EQ(getExtension("run.2.XYZ"), "XYZ");
    EXPECT_EQ(getExtension("points"), "");
    EXPECT_EQ(getExtension("points."), "");
}

TEST(ReadExperimentalFile, ReadsTheDataLinesAtTheStartOfTheFile)
{
    const struct {
        const char* text;
        V x;
    } cases[] = {
        {"1 10\r\n2.5 20\n3 30", {1, 2.5, 3}},
        {"1 10  \r\n2 20\t\n", {1, 2}},         // blanks before the line end belong to it
        {"x y\n1 10\n", {}},                    // a header line: nothing is read
        {"1 10\n2 20\n# end\n3 30\n", {1, 2}},  // reading stops at the first other line
        {"1 10\n-2 20\n", {1}},                 // a negative x stops it too
        {"1 10\n 2 20\n", {1}},                 // and so does a leading blank
        {"1 10\n\n2 20\n", {1}},                // and an empty line
        {"", {}},
    };
    for (const auto& c : cases) {
        MeasuredCurve curve = previousCurve();
        std::string error;
        ASSERT_TRUE(readExperimentalFile(c.text, curve, error)) << c.text << ": " << error;
        EXPECT_EQ(curve.x, c.x) << c.text;
    }
}

TEST(ReadExperimentalFile, ADataLineHoldsExactlyXAndY)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 10\n2\n", "line 2: x and y expected"},
        {"1 10 0.5\n", "line 1: nothing may follow x and y"},
        {"1 10\n2theta 20\n", "line 2: '2theta' is not a number"},
        {"1 1e400\n", "line 1: '1e400' is not a number"},
    };
    for (const auto& c : cases) {
        MeasuredCurve curve = previousCurve();
        std::string error;
        EXPECT_FALSE(readExperimentalFile(c.text, curve, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(curve.x, V{-1.0});
    }
}

class OpenExperimentalFile : public grainex::testing::TempFolderTest {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    RecordingHost host_;
};

TEST_F(OpenExperimentalFile, ReturnsThePointsOrReportsWhyNot)
{
    const auto curve = openExperimentalFile(write("good.dat", "1 10\r\n2 20\r\n"), host_);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->y, (V{10, 20}));
    EXPECT_TRUE(host_.errors().empty());
    EXPECT_TRUE(host_.lines().empty());
}

TEST_F(OpenExperimentalFile, ReportsEachFailureWithItsMessage)
{
    const auto missing = folder_ / "missing.dat";
    EXPECT_FALSE(openExperimentalFile(missing, host_));
    EXPECT_FALSE(openExperimentalFile(folder_, host_));
    EXPECT_FALSE(openExperimentalFile(write("bad.dat", "1 10\n2 x\n"), host_));
    EXPECT_FALSE(openExperimentalFile(write("header.dat", "two-theta I\n1 10\n"), host_));
    EXPECT_EQ(host_.errors(), (std::vector<std::string>{
                                  "Problem, couldn't open a file: " + missing.string(),
                                  "Problem, couldn't open a file: " + folder_.string(),
                                  "An error occurred during reading, propably the wrong format ",
                                  "No data: the file does not begin with a line of x and y",
                              }));
    EXPECT_EQ(host_.lines(), (std::vector<std::string>{
                                 missing.string() + ": No such file or directory",
                                 folder_.string() + ": it is a folder",
                                 "An error occurred during reading, no data loaded",
                                 "line 2: 'x' is not a number",
                                 "no data loaded",
                             }));
}

TEST(ShowMeasuredCurve, DrawsOneMaroonSeriesWithTheTitlesOfItsCommand)
{
    const MeasuredCurve curve{{1, 2, 3}, {5, 4, 6}};
    const struct {
        MeasuredDiagramKind kind;
        const char* axisX;
        const char* axisY;
    } cases[] = {
        {MeasuredDiagramKind::experimentalFile, "rij", "delta rij"},
        {MeasuredDiagramKind::importedData, "x", "y"},
    };
    const FloatFormat previous = Graph2D::floatFormat();
    for (const auto& c : cases) {
        Graph2D::setFloatFormat(4, 4);
        Graph2D graph;
        showMeasuredCurve(graph, curve, c.kind, "/data/a.dat", measuredDiagramCaption(3));
        ASSERT_EQ(graph.diagramCount(), 1);
        EXPECT_EQ(graph.active().diagrams[0].y, curve.y);
        EXPECT_EQ(graph.getColor(0), 0x000080u);
        EXPECT_EQ(graph.getPenWidth(0), 2u);
        EXPECT_EQ(graph.getDiagramTitle(0), "exp. data 3");
        EXPECT_EQ(graph.getGraphTitle(), "experimental data from file:/data/a.dat");
        EXPECT_EQ(graph.getAxisXTitle(), c.axisX);
        EXPECT_EQ(graph.getAxisYTitle(), c.axisY);
        EXPECT_TRUE(graph.active().gridOn);
        const stMargin margin = graph.active().margin;
        EXPECT_EQ((std::vector<int>{margin.left, margin.right, margin.top, margin.bottom}),
                  (std::vector<int>{80, 60, 60, 60}));
        EXPECT_EQ(Graph2D::floatFormat().precision, 5);
        EXPECT_EQ(Graph2D::floatFormat().digits, 5);
    }
    Graph2D::setFloatFormat(previous.precision, previous.digits);
}
