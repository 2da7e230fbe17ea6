#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fitting/region_list_files.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;

namespace {

// Two rows, one fitted, and the statistics shown.
FitListState fittedList()
{
    FitListState list;
    list.rows = {{"0", "10", "5", "3.65115e+00", "6.0000e-03", "2.0000e-01", "1.5000e-03"},
                 {"5", "15", "10", "error", "error", "error", "error"},
                 {"10", "20", "15", "", "", "", ""}};
    StFitListRes ok;
    ok.success = true;
    ok.xmax = 10.0f;
    ok.xave = 5.0f;
    ok.alp = 3.65115f;
    ok.alpRel = 0.006f;
    ok.pw = 0.2f;
    ok.conv = 1.5e-3f;
    StFitListRes failed, notFitted;
    failed.xmin = 5.0f;
    failed.xmax = 15.0f;
    failed.xave = 10.0f;
    notFitted.xmin = 10.0f;
    notFitted.xmax = 20.0f;
    notFitted.xave = 15.0f;
    list.records = {ok, failed, notFitted};
    list.statistics = {{"", "", "", "─────────", "─────────", "─────────", "─────────"},
                       {"", "", "", "mean", "6.0000e-03", "2.0000e-01", "1.5000e-03"},
                       {"", "", "", "std.", "0.0000e+00", "0.0000e+00", "0.0000e+00"}};
    return list;
}

TEST(RegionListFiles, ListFileHoldsTheDataRowsOnly)
{
    std::ostringstream out;
    writeFitListText(out, fittedList());
    EXPECT_EQ(out.str(), "3\r\nXmin\tXmax\r\n0\t10\r\n5\t15\r\n10\t20\r\n");

    FitListState read;
    std::string reason;
    ASSERT_TRUE(readFitListText(out.str(), read, reason)) << reason;
    EXPECT_EQ(read.rows, (std::vector<ListRowCells>{{"0", "10", "5", "", "", "", ""},
                                                    {"5", "15", "10", "", "", "", ""},
                                                    {"10", "20", "15", "", "", "", ""}}));
    EXPECT_TRUE(read.records.empty());
}

struct FaultCase {
    const char* name;
    const char* text;
};

// Readers refuse what they cannot take whole, and the list stays as it was.
template <typename Read> void expectRefused(const char* name, std::string_view text, Read read)
{
    FitListState list = fittedList();
    std::string reason;
    EXPECT_FALSE(read(text, list, reason)) << name;
    EXPECT_FALSE(reason.empty()) << name;
    EXPECT_EQ(list.rows, fittedList().rows) << name;
    EXPECT_EQ(list.statistics, fittedList().statistics) << name;
}

TEST(RegionListFiles, ListReaderFaults)
{
    const FaultCase cases[] = {
        {"empty", ""},
        {"count only", "2\n"},
        {"truncated", "3\nXmin\tXmax\n0\t10\n5\t15\n"},
        {"N = 0", "0\nXmin\tXmax\n"},
        {"N = -1", "-1\nXmin\tXmax\n0\t10\n"},
        {"N = 10^12", "1000000000000\nXmin\tXmax\n0\t10\n"},
        {"text for the count", "two\nXmin\tXmax\n0\t10\n5\t15\n"},
        {"text for a bound", "1\nXmin\tXmax\n0\tten\n"},
        {"nan", "1\nXmin\tXmax\nnan\t10\n"},
        {"beyond single precision", "1\nXmin\tXmax\n0\t1e39\n"},
        {"one column", "1\nXmin\tXmax\n0\n"},
        {"three columns", "1\nXmin\tXmax\n0\t10\t20\n"},
        {"bounds reversed", "1\nXmin\tXmax\n10\t0\n"},
        {"rows past the table", "1\nXmin\tXmax\n0\t10\n5\t15\n"},
        {"a header word missing", "1\nXmin\n0\t10\n"},
    };
    for (const auto& c : cases)
        expectRefused(c.name, c.text, readFitListText);
}

TEST(RegionListFiles, ListReaderTakesBothLineEnds)
{
    for (const char* text : {"2\r\nXmin\tXmax\r\n0\t10\r\n5\t15\r\n", "2\nXmin\tXmax\n0\t10\n5\t15\n\n",
                             "\xEF\xBB\xBF"
                             "2\nXmin Xmax\n0 10\n5 15"}) {
        FitListState list;
        std::string reason;
        ASSERT_TRUE(readFitListText(text, list, reason)) << reason;
        ASSERT_EQ(list.rows.size(), 2u);
        EXPECT_EQ(list.rows[1][2], "10");
    }
}

TEST(RegionListFiles, DataFileReadsBackItsRowsRecordsAndStatistics)
{
    std::ostringstream out;
    writeFitDataText(out, fittedList());
    const std::string text = out.str();
    EXPECT_TRUE(text.starts_with("size:\t3\r\nXmin\tXmax\tXave\talp\talp/aₒ-1\tp.w.\tConv\r\n"
                                 "0\t10\t5\t3.65115e+00\t6.0000e-03\t2.0000e-01\t1.5000e-03\r\n"
                                 "5\t15\t10\terror\terror\terror\terror\r\n10\t20\t15\t\t\t\t\r\n"))
        << text;
    EXPECT_TRUE(text.ends_with("\t\t\tstd.\t0.0000e+00\t0.0000e+00\t0.0000e+00\r\n")) << text;

    FitListState read;
    std::string reason;
    ASSERT_TRUE(readFitDataText(text, read, reason)) << reason;
    EXPECT_EQ(read.rows, fittedList().rows);
    EXPECT_EQ(read.statistics, fittedList().statistics);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_TRUE(read.records[0].success);
    EXPECT_FLOAT_EQ(read.records[0].alpRel, 0.006f);
    EXPECT_FALSE(read.records[1].success);
    EXPECT_FALSE(read.records[2].success);
    EXPECT_FLOAT_EQ(read.records[2].xave, 15.0f);
}

TEST(RegionListFiles, DataReaderFaults)
{
    const std::string headings = "Xmin\tXmax\tXave\talp\talp/aₒ-1\tp.w.\tConv\n";
    const std::string row = "0\t10\t5\t\t\t\t\n";
    struct DataFault {
        const char* name;
        std::string text;
    };
    const DataFault cases[] = {
        {"empty", ""},
        {"truncated", "size:\t2\n" + headings + row},
        {"N = 0", "size:\t0\n" + headings},
        {"N = -1", "size:\t-1\n" + headings + row},
        {"N = 10^12", "size:\t1000000000000\n" + headings + row},
        {"text for the count", "size:\tone\n" + headings + row},
        {"no size tag", "2\n" + headings + row + row},
        {"text for a bound", "size:\t1\n" + headings + "0\tten\t5\t\t\t\t\n"},
        {"nan", "size:\t1\n" + headings + "0\t10\tnan\t\t\t\t\n"},
        {"six cells", "size:\t1\n" + headings + "0\t10\t5\t\t\t\n"},
        {"eight cells", "size:\t1\n" + headings + "0\t10\t5\t\t\t\t\t\n"},
        {"results mixed with error", "size:\t1\n" + headings + "0\t10\t5\t3.6\terror\t\t\n"},
        {"text for a result", "size:\t1\n" + headings + "0\t10\t5\t3.6\t0.1\t0.2\tx\n"},
        {"wrong headings", "size:\t1\nXmin\tXmax\n" + row},
        {"rows past the table", "size:\t1\n" + headings + row + row},
        {"statistics cut short", "size:\t1\n" + headings + row + "\t\t\t─────────\t─────────\t─────────\t─────────\n"},
    };
    for (const auto& c : cases)
        expectRefused(c.name, c.text, readFitDataText);
}

class RegionListFileTest : public grainex::testing::TempFolderTest {};

TEST_F(RegionListFileTest, SavedFilesEndLinesWithOneCarriageReturn)
{
    const auto listFile = folder_ / "l.flt";
    const auto dataFile = folder_ / "d.fdt";
    ASSERT_TRUE(saveFitListFile(listFile, fittedList()).ok);
    ASSERT_TRUE(saveFitDataFile(dataFile, fittedList()).ok);
    for (const auto& file : {listFile, dataFile}) {
        const std::string text = fileText(file);
        EXPECT_EQ(text.find("\r\r"), std::string::npos) << file;
        EXPECT_TRUE(text.ends_with("\r\n")) << file;
    }
    FitListState list;
    EXPECT_TRUE(loadFitListFile(listFile, list).ok);
    EXPECT_EQ(list.rows.size(), 3u);
    EXPECT_TRUE(loadFitDataFile(dataFile, list).ok);
    EXPECT_EQ(list.records.size(), 3u);
}

TEST_F(RegionListFileTest, FileFaultsGiveTheBoxesMessages)
{
    FitListState list = fittedList();
    const auto missing = folder_ / "missing.flt";
    const auto opened = loadFitListFile(missing, list);
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.message, "Couldn't open file: " + missing.string() + "  for reading");

    const auto empty = folder_ / "empty.flt";
    std::ofstream(empty).close();
    const auto read = loadFitListFile(empty, list);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.message, kListReadFailure);
    EXPECT_EQ(list.rows, fittedList().rows);

    // A folder in the way: nothing is written, the folder stays.
    const auto folder = folder_ / "taken.fdt";
    std::filesystem::create_directory(folder);
    const auto saved = saveFitDataFile(folder, list);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message, "Couldn't open file: " + folder.string() + "\n STOP");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
