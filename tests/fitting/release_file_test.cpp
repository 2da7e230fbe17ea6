#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "fitting/release_file.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;

namespace {

// Distances first, then heights, indexed by peak number from 0. Peak 1 thus has r = 2 and n = 4,
// and with the start fields 0.1, 1 and 0.125 its row starts at 4 * 0.1 = 0.4, 2 * 1 = 2 and 0.125,
// the numbers in kRow1.
const PeakTable kTable{{1, 2, 3, 4, 5}, {2, 4, 6, 8, 10}};
const std::string kHeaderRow = "Lp.\tscale I\tscale F\ton/off\ta/aₒ  I\ta/aₒ  F\ton/off\twidth I\twidth F\ton/off";

// The size is the row count, a tab and the column count, and the row count includes the header
// row: two peak rows need 3 and 10. It is passed as text so that a case can give a size that
// contradicts the rows or is no number.
std::string fileOf(const std::string& size, const std::vector<std::string>& rows, const char* end = "\r\n")
{
    std::string text = std::string("ver: 0") + end + "sizeRC: " + size + end + end + kHeaderRow + end;
    for (const std::string& row : rows)
        text += row + end;
    return text;
}

// Ten cells need nine tabs, so an empty fitted cell shows as two tabs in a row. Dropping one of
// them would shift the later cells to the left.
const std::string kRow1 = "1\t0.4\t\t1\t2\t\t0\t0.125\t\t0";
const std::string kRow2 = "2\t0.6\t0.7\t0\t3\t3.03\t1\t0.125\t0.2\t1";

std::vector<ReleaseRow> sentinelRows()
{
    // Peak 77 occurs in none of the texts, so finding it afterwards shows that the output rows
    // were not touched.
    ReleaseRow row;
    row.peak = 77;
    return {row};
}

}  // namespace

TEST(ReleaseFile, WrittenWithCrLfAndReadBackWithEmptyFittedCellsInPlace)
{
    ReleaseGrid grid;
    std::string error;
    ASSERT_TRUE(grid.add("1", "2", kTable, {}, {"0.1", "1", "0.125"}, error));
    grid.toggle(0, ReleaseFlag::scale);
    std::ostringstream results;
    // The one record belongs to peak 2, because the window passed below starts at peak 2 and
    // covers one peak. Its fourth and fifth values are the height 6 and the distance 3 that
    // multiply the first two, so position F is 1.01 * 3 = 3.03.
    writeFitResultsText(results, "success", 3, 0, 0, std::vector<std::vector<double>>{{0.7 / 6, 1.01, 0.2, 6, 3, 0}});
    ASSERT_TRUE(grid.update(results.str(), {PeakPage::gauss}, PeakWindow{2, 1}, error)) << error;
    grid.toggle(1, ReleaseFlag::position);
    grid.toggle(1, ReleaseFlag::width);

    std::ostringstream out;
    writeReleaseFile(out, grid.rows());
    // The products are formed again here, since 0.7 / 6 * 6 need not come out as exactly 0.7 in
    // floating point.
    const std::string row2 =
        "2\t0.6\t" + float2str(0.7 / 6 * 6) + "\t0\t3\t" + float2str(1.01 * 3) + "\t1\t0.125\t0.2\t1";
    EXPECT_EQ(out.str(), fileOf("3\t10", {kRow1, row2}));

    std::vector<ReleaseRow> rows;
    ASSERT_TRUE(readReleaseFile(out.str(), kTable, rows, error)) << error;
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].peak, grid.rows()[k].peak);
        for (std::size_t f = 0; f < kReleaseFlags; ++f) {
            EXPECT_EQ(rows[k].cells[f].start, grid.rows()[k].cells[f].start);
            EXPECT_EQ(rows[k].cells[f].fitted, grid.rows()[k].cells[f].fitted);
            EXPECT_EQ(rows[k].cells[f].released, grid.rows()[k].cells[f].released);
        }
    }
}

TEST(ReleaseFile, ReaderTakesLfAsCrLf)
{
    for (const char* end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        std::vector<ReleaseRow> rows;
        std::string error;
        ASSERT_TRUE(readReleaseFile(fileOf("3\t10", {kRow1, kRow2}, end), kTable, rows, error)) << error;
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_TRUE(rows[0][ReleaseFlag::scale].released);
        EXPECT_FALSE(rows[0][ReleaseFlag::position].released);
        EXPECT_EQ(rows[1][ReleaseFlag::position].fitted, "3.03");
        EXPECT_TRUE(rows[1][ReleaseFlag::width].released);
    }
}

TEST(ReleaseFile, FaultsAreRefusedAndKeepTheRows)
{
    // Messages count peak rows without the header: size 3 promises 2 rows, and 10^12 promises
    // 999999999999. That huge count has to end in the message about missing rows, so the reader
    // must not reserve memory by it.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"empty", "", "empty file, not a release window file"},
        {"another version", "ver: 1\r\n", "line 1: not a release window file of version 0: \"ver: 0\" expected"},
        {"no size", "ver: 0\r\n", "line 1: the file ends before \"sizeRC: rows<TAB>cols\""},
        {"size as text", fileOf("three\t10", {kRow1}), "line 2: \"sizeRC: rows<TAB>cols\" expected"},
        {"wrong columns", fileOf("2\t9", {kRow1}), kInvalidNumberOfCols},
        {"no peak rows", fileOf("1\t10", {}),
         "line 2: sizeRC gives 1 rows: the header row and at least one peak needed"},
        {"N = 0", fileOf("0\t10", {}), "line 2: sizeRC gives 0 rows"},
        {"N = -1", fileOf("-1\t10", {}), "line 2: sizeRC gives -1 rows"},
        {"N = 10^12", fileOf("1000000000000\t10", {kRow1}),
         "line 5: the file ends after 1 of the 999999999999 rows that sizeRC gives"},
        {"truncated", fileOf("3\t10", {kRow1}), "line 5: the file ends after 1 of the 2 rows"},
        {"truncated header", "ver: 0\r\nsizeRC: 2\t10\r\n\r\n", "line 3: the file ends before the header row"},
        {"no empty line", "ver: 0\r\nsizeRC: 2\t10\r\n" + kHeaderRow + "\r\n" + kRow1,
         "line 3: an empty line expected after sizeRC"},
        {"more rows than the size", fileOf("2\t10", {kRow1, kRow2}), "line 6: more rows than the 1 that sizeRC gives"},
        {"row of nine cells", fileOf("2\t10", {"1\t0.4\t\t1\t2\t\t0\t0.125\t0"}), "line 5: 9 cells, not 10"},
        {"cells split at blanks only", fileOf("2\t10", {"1 0.4 1 2 0 0.125 0"}), "line 5: 1 cells, not 10"},
        {"text for a number", fileOf("2\t10", {"1\tabc\t\t1\t2\t\t0\t0.125\t\t0"}),
         "line 5: " + conversionError("abc")},
        {"nan", fileOf("2\t10", {"1\t0.4\tnan\t1\t2\t\t0\t0.125\t\t0"}), "line 5: " + conversionError("nan")},
        {"empty start value", fileOf("2\t10", {"1\t\t\t1\t2\t\t0\t0.125\t\t0"}), "line 5: " + conversionError("")},
        {"on/off not 0 or 1", fileOf("2\t10", {"1\t0.4\t\t2\t2\t\t0\t0.125\t\t0"}), "line 5: '2' is no on/off cell"},
        {"negative peak", fileOf("2\t10", {"-1\t0.4\t\t1\t2\t\t0\t0.125\t\t0"}), "line 5: '-1' is no peak number"},
        {"row past the table", fileOf("2\t10", {"5\t0.4\t\t1\t2\t\t0\t0.125\t\t0"}),
         "line 5: peak 5 is past the last peak of the table (5 peaks)"},
        {"peaks not consecutive", fileOf("3\t10", {kRow1, "3" + kRow2.substr(1)}),
         "line 6: peak 3 does not follow peak 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReleaseRow> rows = sentinelRows();
        std::string error;
        EXPECT_FALSE(readReleaseFile(c.text, kTable, rows, error));
        // Only the beginning is compared, so a case may leave out the end of a long message.
        EXPECT_TRUE(error.starts_with(c.message)) << error;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].peak, 77u);
    }
}

class ReleaseFileOnDisk : public grainex::testing::TempFolderTest {};

TEST_F(ReleaseFileOnDisk, OpenSetsTheRangeAndAFailedOneKeepsTheGrid)
{
    const auto good = folder_ / "results.rwf";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is opened below. Binary mode keeps the line ends as built.
    std::ofstream(good, std::ios::binary) << fileOf("3\t10", {kRow1, kRow2});
    ReleaseGrid grid;
    std::string error;
    ASSERT_TRUE(openReleaseFile(good, kTable, grid, error)) << error;
    ASSERT_EQ(grid.rows().size(), 2u);
    EXPECT_EQ(grid.rows()[0].peak, 1u);
    EXPECT_TRUE(grid.okEnabled());
    std::vector<PeakRelease> releases;
    ASSERT_TRUE(grid.apply(kTable, releases, error)) << error;
    EXPECT_TRUE(releases[1].scale);
    EXPECT_DOUBLE_EQ(releases[1].scaleValue, 0.4 / kTable.n[1]);

    const auto bad = folder_ / "bad.rwf";
    std::ofstream(bad, std::ios::binary) << fileOf("2\t9", {kRow1});
    // The grid filled from the good file is used again for the three failing opens, so the two
    // rows found at the end are still those of that file.
    EXPECT_FALSE(openReleaseFile(bad, kTable, grid, error));
    EXPECT_EQ(error, kInvalidNumberOfCols);
    EXPECT_FALSE(openReleaseFile(folder_ / "missing.rwf", kTable, grid, error));
    EXPECT_TRUE(error.starts_with("Couldn't open file: " + (folder_ / "missing.rwf").string() + " for reading.\n"))
        << error;
    EXPECT_FALSE(openReleaseFile(bad.string() + "x", PeakTable{}, grid, error));
    ASSERT_EQ(grid.rows().size(), 2u);
    EXPECT_EQ(grid.rows()[1].peak, 2u);
}

TEST_F(ReleaseFileOnDisk, SaveReplacesWholeOrNotAtAll)
{
    ReleaseGrid grid;
    std::string error;
    ASSERT_TRUE(grid.add("0", "0", kTable, {}, {"1", "1", "0.1"}, error));
    const auto path = folder_ / "w.rwf";
    ASSERT_TRUE(saveReleaseFile(path, grid.rows(), error)) << error;
    std::ostringstream expected;
    writeReleaseFile(expected, grid.rows());
    EXPECT_EQ(fileText(path), expected.str());
    // The writer already ends its lines with CR LF. A stream in text mode on Windows would expand
    // the LF once more and leave CR CR LF.
    EXPECT_EQ(fileText(path).find("\r\r\n"), std::string::npos);

    EXPECT_FALSE(saveReleaseFile(path, {}, error));
    EXPECT_EQ(error, "ERROR: the grid has no rows to save");
    EXPECT_FALSE(saveReleaseFile(folder_, grid.rows(), error));
    EXPECT_TRUE(error.starts_with("Couldn't open file: " + folder_.string() + " for writing.")) << error;
    EXPECT_EQ(fileText(path), expected.str());
}
