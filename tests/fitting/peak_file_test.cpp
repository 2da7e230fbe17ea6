#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitting/peak_file.h"

using namespace grainex;
using V = std::vector<double>;

namespace {

// A histogram file as the main window saves it, its size tag, atoms, column
// titles and rows given; lines end in LF (CR LF where asked).
std::string histogramText(const std::string& size, const std::string& atoms, const std::string& titles,
                          const std::vector<std::string>& rows, const char* end = "\n")
{
    std::string text = std::string("#: RDH file") + end + "#date: 2026-01-04, 10:00:00" + end + "#sizeRC: " + size +
                       end + "#latticeParam: 3.61" + end + "#grainRadius: 10" + end + "#structure: fcc" + end +
                       "#sphere: 0" + end + "#modified: 0" + end + "#atoms: " + atoms + end + "#numOfatoms: 100" + end +
                       "#binWidth: 0.0625" + end + "#comment: " + end + titles + end;
    for (const auto& row : rows)
        text += row + end;
    return text;
}

std::string monoText(const std::string& size, const std::vector<std::string>& rows, const char* end = "\n")
{
    return histogramText(size, "Cu", "# d(r)\tRii", rows, end);
}

// Files older than the column count say "#size:".
std::string withOlderSizeTag(std::string text)
{
    return text.replace(text.find("#sizeRC:"), 8, "#size:");
}

const std::vector<std::string> kMonoRows = {"0\t7", "1.5\t250", "2.5\t40"};

TEST(PeakFile, RowsBecomePeaksScaledAsTheBufferIs)
{
    const double centi = static_cast<double>(0.01f), deci = static_cast<double>(0.1f);
    struct Case {
        const char* name;
        std::string text;
        V r, n;
    } const cases[] = {
        {"LF, r = 0 keeps its height",
         monoText("3\t2", kMonoRows),
         {0, 1.5, 2.5},
         {7, centi * 250 / 1.5, centi * 40 / 2.5}},
        {"CR LF", monoText("3\t2", kMonoRows, "\r\n"), {0, 1.5, 2.5}, {7, centi * 250 / 1.5, centi * 40 / 2.5}},
        {"rows past the table are not read",
         monoText("2\t2", {"1\t5", "2\t50", "3\t5000"}),
         {1, 2},
         {deci * 5, deci * 25}},
        {"biatomic radial distribution: four histograms added",
         histogramText("2\t5", "Cu\tAu", "# d(r)\tRii\tRij\tRjj\tRji", {"1\t1\t2\t3\t4", "2\t0\t0\t0\t20"}),
         {1, 2},
         {deci * 10, deci * 10}},
        {"older size tag, two atoms: three partial histograms",
         withOlderSizeTag(histogramText("2", "Cu\tAu", "# d(r)\tRii\tRij\tRjj", {"1\t1\t2\t3", "2\t0\t0\t20"})),
         {1, 2},
         {deci * 6, deci * 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakFileTable loaded;
        std::string message;
        ASSERT_TRUE(readPeakText(c.text, "h.his", loaded, message)) << message;
        EXPECT_EQ(loaded.table.r, c.r);
        ASSERT_EQ(loaded.table.n.size(), c.n.size());
        for (std::size_t i = 0; i < c.n.size(); ++i)
            EXPECT_DOUBLE_EQ(loaded.table.n[i], c.n[i]) << "peak " << i;
        EXPECT_EQ(loaded.lastDistance, c.r.back());
    }
}

TEST(PeakFile, ModelBoxShowsTheSourceAndTheHeader)
{
    PeakFileTable loaded;
    std::string message;
    ASSERT_TRUE(readPeakText(monoText("3\t2", kMonoRows, "\r\n"), "/data/h.his", loaded, message));
    const auto& box = loaded.modelBox;
    ASSERT_GE(box.size(), 6u);
    EXPECT_EQ(box[0], " data loaded from file:");
    EXPECT_EQ(box[1], "/data/h.his");
    EXPECT_EQ(box[2], "#date: 2026-01-04, 10:00:00");
    EXPECT_EQ(box[box.size() - 3], "#binWidth: 0.0625");
    EXPECT_EQ(box[box.size() - 2], "#comment: ");
    std::string rule;
    for (int k = 0; k < 24; ++k)
        rule += "─";
    EXPECT_EQ(box.back(), rule);
}

TEST(PeakFile, DamagedFilesAreRefusedAndTheTableKept)
{
    struct Case {
        const char* name;
        std::string text;
    } const cases[] = {
        {"empty", ""},
        {"header only", monoText("3\t2", {}).substr(0, 60)},
        {"truncated rows", monoText("3\t2", {"0\t7", "1.5\t250"})},
        {"N = 0", monoText("0\t2", {})},
        {"N = -1", monoText("-1\t2", kMonoRows)},
        {"N = 10^12", monoText("1000000000000\t2", kMonoRows)},
        {"text for a distance", monoText("3\t2", {"0\t7", "abc\t250", "2.5\t40"})},
        {"text for a count", monoText("3\t2", {"0\t7", "1.5\tmany", "2.5\t40"})},
        {"nan count", monoText("3\t2", {"0\t7", "1.5\tnan", "2.5\t40"})},
        {"count beyond single precision", monoText("3\t2", {"0\t7", "1.5\t1e39", "2.5\t40"})},
        {"a column too many", monoText("3\t2", {"0\t7", "1.5\t250\t3", "2.5\t40"})},
        {"a column missing", histogramText("1\t4", "Cu\tAu", "# d(r)", {"1\t2\t3"})},
        {"size tag of one column", monoText("3\t1", kMonoRows)},
        {"no bin width", "#date: x\n#sizeRC: 1\t2\n#latticeParam: 1\n#grainRadius: 1\n#structure: fcc\n"
                         "#sphere: 0\n#modified: 0\n#atoms: Cu\n#numOfatoms: 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakFileTable loaded;
        loaded.table.r = {9};
        loaded.lastDistance = 9;
        std::string message;
        EXPECT_FALSE(readPeakText(c.text, "bad.his", loaded, message));
        EXPECT_EQ(message, "Error during reading data from file: bad.his. Probably wrong format.\nSTOP");
        EXPECT_EQ(loaded.table.r, V{9});
        EXPECT_EQ(loaded.lastDistance, 9);
    }
}

TEST(PeakFile, MissingFileIsAnOpenError)
{
    PeakFileTable loaded;
    std::string message;
    EXPECT_FALSE(readPeakFile("/nonexistent/h.his", loaded, message));
    EXPECT_EQ(message, "Error, couldn't open file: /nonexistent/h.his for reading");
}

}  // namespace
