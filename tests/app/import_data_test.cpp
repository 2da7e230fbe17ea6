#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/import_data.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::RecordingHost;
using V = std::vector<double>;
using S = std::vector<std::string>;

namespace {
// Lines "i 100+i" for i = 0 … count − 1: x is the line's index.
std::string numberedLines(int count, const std::string& lineEnd)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + " " + std::to_string(100 + i) + lineEnd;
    return text;
}

V readX(std::string_view text, ImportSteps steps)
{
    RecordingHost host;
    const auto curve = importExperimentFromText(text, steps, host);
    EXPECT_TRUE(host.errors().empty());
    return curve ? curve->x : V{};
}
}  // namespace

TEST(ImportSettings, ReadDefaultsAndRoundTrip)
{
    IniFile ini;
    EXPECT_EQ(readImportSettings(ini), ImportSettings{});
    const ImportSettings changed{"3", "2", "40", kImportExperiment, "Zn", "S"};
    writeImportSettings(ini, changed);
    std::stringstream file;
    ini.write(file);
    EXPECT_EQ(file.str(), "[imp]\r\nskip=3\r\nrow=2\r\nhlines=40\r\ntype=7\r\natomA=Zn\r\natomB=S\r\n");
    IniFile reread;
    reread.parse(file);
    EXPECT_EQ(readImportSettings(reread), changed);

    for (const char* type : {"8", "-1", "x"}) {
        IniFile odd;
        odd.writeString("imp", "type", type);
        EXPECT_EQ(readImportSettings(odd).type, 0) << type;
    }
}

TEST(ImportDialog, DataTypesAndTheElementFieldsTheyEnable)
{
    const auto& names = importDataTypeNames();
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[kImportExperiment], "Experiment");
    const ImportElementFields onlyA{true, false};
    const ImportElementFields both{true, true};
    const ImportElementFields none{false, false};
    const ImportElementFields expected[] = {onlyA, both, onlyA, both, onlyA, both, none, none};
    for (int type = 0; type < 8; ++type)
        EXPECT_EQ(importElementFields(type), expected[type]) << names[type];
    EXPECT_EQ(importElementFields(-1), none);
}

TEST(ImportDialog, OkTakesWholeNumbersAHeaderOfZeroOrMoreAndAStepOfOneOrMore)
{
    const struct {
        const char* skip;
        const char* nth;
        std::size_t wantSkip;
        std::size_t wantNth;
        const char* error;  // refused when not empty
    } cases[] = {
        {"", "", 0, 1, ""},
        {"10", "2", 10, 2, ""},
        {" 5", "+3", 5, 3, ""},
        {"0", "0", 0, 0, "Read every nth row: the step must be 1 or more"},
        {"0", "-2", 0, 0, "Read every nth row: the step must be 1 or more"},
        {"-1", "1", 0, 0, "Skip n lines: the number of lines must not be negative"},
        {"ten", "1", 0, 0, "'ten' is not a valid integer value"},
        {"1", "1.5", 0, 0, "'1.5' is not a valid integer value"},
        {"1", "99999999999999999999", 0, 0, "'99999999999999999999' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto steps = importStepsFromFields(c.skip, c.nth, error);
        SCOPED_TRACE(std::string(c.skip) + " / " + c.nth);
        if (*c.error) {
            EXPECT_FALSE(steps);
            EXPECT_EQ(error, c.error);
        } else {
            ASSERT_TRUE(steps) << error;
            EXPECT_EQ(steps->skip, c.wantSkip);
            EXPECT_EQ(steps->nth, c.wantNth);
        }
    }
}

TEST(ImportDialog, PreviewShowsTheFirstLinesAsTheGridDoes)
{
    EXPECT_EQ(previewLength(""), 15);
    EXPECT_EQ(previewLength("many"), 15);
    EXPECT_EQ(previewLength("4"), 4);

    const std::string text = "header\tline\r\n\r\n1\t2\n" + std::string(300, 'w') + "\nlast";
    EXPECT_EQ(previewLines(text, 3), (S{"header    line", "", "1    2"}));
    const auto all = previewLines(text, 1'000'000'000'000LL);  // no more rows than the file has lines
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[3], std::string(255, 'w'));  // a long line is cut, and the next one follows
    EXPECT_EQ(all[4], "last");
    EXPECT_TRUE(previewLines(text, 0).empty());
    EXPECT_TRUE(previewLines(text, -3).empty());
}

TEST(ImportDialog, PaintsTheRowsTheImportSkips)
{
    std::string painted;
    for (long long row = 0; row < 16; ++row)
        painted += previewRowIsRead(row, 10, 2) ? 'r' : '-';
    EXPECT_EQ(painted, "----------r-r-r-");

    // A step below 1 paints as 1 and a negative header as none, while typing.
    for (const long long nth : {1LL, 0LL, -4LL}) {
        for (long long row = 0; row < 5; ++row) {
            EXPECT_EQ(previewRowIsRead(row, 2, nth), row >= 2) << nth;
            EXPECT_TRUE(previewRowIsRead(row, -3, nth)) << nth;
        }
    }
}

// What the preview paints as read is what the import reads, for any line end.
TEST(ImportExperiment, ReadsTheRowsThePreviewPaints)
{
    const ImportSteps stepsCases[] = {{0, 1}, {10, 2}, {3, 5}, {20, 1}, {0, 21}, {1, 1000}};
    for (const std::string lineEnd : {"\n", "\r\n", " \t\r\n", "  \n"}) {
        const std::string text = numberedLines(21, lineEnd);
        for (const ImportSteps steps : stepsCases) {
            V painted;
            for (int row = 0; row < 21; ++row)
                if (previewRowIsRead(row, static_cast<long long>(steps.skip), static_cast<long long>(steps.nth)))
                    painted.push_back(row);
            EXPECT_EQ(readX(text, steps), painted) << "skip " << steps.skip << " nth " << steps.nth;
        }
    }
}

TEST(ImportExperiment, SkipTenEverySecondOfTwentyOneLines)
{
    RecordingHost host;
    const auto curve = importExperimentFromText(numberedLines(21, "\r\n"), {10, 2}, host);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->x, (V{10, 12, 14, 16, 18, 20}));
    EXPECT_EQ(curve->y, (V{110, 112, 114, 116, 118, 120}));
    EXPECT_EQ(host.lines(), S{"number of read lines: 6"});
}

TEST(ImportExperiment, AHeaderAsLongAsTheDataReadsNothingAndSaysNothing)
{
    for (const std::size_t skip : {std::size_t{21}, std::size_t{22}, SIZE_MAX}) {
        RecordingHost host;
        EXPECT_FALSE(importExperimentFromText(numberedLines(21, "\n"), {skip, 1}, host)) << skip;
        EXPECT_TRUE(host.errors().empty());
        EXPECT_TRUE(host.lines().empty());
    }
}

// The points are read as a stream of numbers: empty lines are passed over,
// a third number on a line becomes the next x, and the count of lines that
// are not empty bounds the reading.
TEST(ImportExperiment, ReadsNumbersAsAStream)
{
    const struct {
        const char* text;
        ImportSteps steps;
        V x;
        V y;
    } cases[] = {
        {"h\n\n1 10\n\n2 20\n", {1, 1}, {1, 2}, {10, 20}},
        {"1 10 7\n2 20\n3 30\n", {0, 1}, {1, 7, 20}, {10, 2, 3}},
        {"1 10\n2 20\n3 30\n4 40\n5 50\n6 60", {0, 5}, {1, 6}, {10, 60}},
        {"1 10\n2 20\n3 30", {0, 2}, {1, 3}, {10, 30}},
        {"1 10\n2 20\n", {1, SIZE_MAX}, {2}, {20}},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        const auto curve = importExperimentFromText(c.text, c.steps, host);
        ASSERT_TRUE(curve) << c.text;
        EXPECT_EQ(curve->x, c.x) << c.text;
        EXPECT_EQ(curve->y, c.y) << c.text;
    }
}

TEST(ImportExperiment, ReportsTheLineItCouldNotRead)
{
    const struct {
        const char* text;
        ImportSteps steps;
        const char* error;
        const char* log;
    } cases[] = {
        {"", {0, 1}, "number of lines is equal 0", "empty data set"},
        {"\r\n\n", {0, 1}, "number of lines is equal 0", "empty data set"},
        {"x y\n1 10\n", {0, 1}, "std::ifstream::failure", "std::ifstream::failure line 0"},
        {"h\n1 10\n2\n", {1, 1}, "std::ifstream::failure", "std::ifstream::failure line 2"},
        {"1 10\n2 20\nnan 3\n", {0, 1}, "std::ifstream::failure", "std::ifstream::failure line 2"},
        {"1 10\n  \n", {0, 1}, "std::ifstream::failure", "std::ifstream::failure line 1"},
        {"1 10\n2 x\n", {0, 1}, "reading error ", "reading error  (probably number of columns) line 1"},
        {"h\nh\n1 10\n2 1e400\n", {2, 1}, "reading error ", "reading error  (probably number of columns) line 3"},
        {"1 10\n", {0, 0}, "Read every nth row: the step must be 1 or more", nullptr},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        EXPECT_FALSE(importExperimentFromText(c.text, c.steps, host)) << c.text;
        EXPECT_EQ(host.errors(), S{c.error}) << c.text;
        EXPECT_EQ(host.lines(), c.log ? S{c.log} : S{}) << c.text;
    }
}

class ImportData : public grainex::testing::TempFolderTest {
protected:
    std::filesystem::path write(const std::string& text)
    {
        const auto path = folder_ / "measured.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    RecordingHost host_;
};

TEST_F(ImportData, AnExperimentIsImportedAndLogged)
{
    const auto file = write("2theta I\r\n1 10\r\n2 20\r\n");
    const auto curve = importData(file, kImportExperiment, {1, 1}, host_);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->x, (V{1, 2}));
    EXPECT_EQ(host_.lines(), (S{"", "● import data from: " + file.string(), "experiment", "number of read lines: 2",
                                "data status: OK"}));
    EXPECT_TRUE(host_.errors().empty());
}

TEST_F(ImportData, AFailedImportLogsFalse)
{
    const auto missing = folder_ / "missing.txt";
    EXPECT_FALSE(importData(missing, kImportExperiment, {0, 1}, host_));
    EXPECT_EQ(host_.errors(), S{"Couldn't open file"});
    EXPECT_EQ(host_.lines(), (S{"", "● import data from: " + missing.string(), "experiment", "error",
                                missing.string() + ": No such file or directory", "data status: FALSE"}));
}

TEST_F(ImportData, OtherDataTypesImportNothingAndSaySo)
{
    const auto file = write("1 10\n2 20\n");
    for (const int type : {kImportNodesMono, kImportPdhBi, kImportGr}) {
        RecordingHost host;
        EXPECT_FALSE(importData(file, type, {0, 1}, host));
        EXPECT_EQ(host.errors(), S{"Only the data type \"Experiment\" can be imported; nothing was imported"});
        EXPECT_EQ(host.lines(), (S{"", "● import data from: " + file.string(), "data status: FALSE"}));
    }
}

// The preview of a file reads only its start, yet shows what the whole text
// would: also when the shown lines reach past the first block read, a line
// is longer than a block, or the file has fewer lines than asked for.
TEST_F(ImportData, PreviewOfAFileShowsItsFirstLines)
{
    const std::string longLine(70'000, 'w');
    const std::string text = "\xEF\xBB\xBFheader\tline\r\n" + longLine + "\r\n" + numberedLines(20'000, "\n") + "end";
    const auto file = write(text);
    for (const long long length : {-1LL, 0LL, 1LL, 2LL, 3LL, 9'000LL, 20'002LL, 20'003LL, 20'004LL, 1LL << 40}) {
        const auto shown = previewFileLines(file, length);
        ASSERT_TRUE(shown) << length;
        EXPECT_EQ(*shown, previewLines(text, length)) << length;
    }
    EXPECT_EQ(previewFileLines(file, 2).value_or(S{}), (S{"header    line", std::string(255, 'w')}));

    EXPECT_FALSE(previewFileLines(folder_ / "missing.txt", 15));
    EXPECT_FALSE(previewFileLines(folder_, 15));
}
