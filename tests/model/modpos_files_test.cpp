// Files of the strain profile (".shl", the presets) and of the manual
// oscillation table (".osm"): what they hold, what their readers refuse,
// and that a refused file changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "model/oscillation_file.h"
#include "model/shells_file.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::RecordingHost;

namespace {
namespace fs = std::filesystem;
// The fixtures folder comes from a macro that must be defined as a string when this test is
// compiled.
const fs::path kFixtures = fs::path(GRAINEX_FIXTURES_DIR);

// Adds nothing to its base: it gives folder_ to the tests that write files, while the suites that
// only read fixtures use plain TEST.
class ModposFiles : public grainex::testing::TempFolderTest {};

// Sets the two parameters a table of sections needs here. The radius is an argument because a list
// saved for one grain size is later loaded for another.
StGrainPrm grain(double radius)
{
    StGrainPrm prm;
    prm.radius = radius;
    prm.lattPrm = 3.615;
    return prm;
}

// A row that no table expected below contains. Tables start with it, so a refused read that
// cleared or partly filled its output would show.
const OscTable kBefore = {{"before", "1", "0", "1", "1", "0"}};
}  // namespace

TEST(ShellsFile, FixturesThroughTheReader)
{
    const struct {
        const char* file;
        std::vector<std::string> eps;  // empty: refused
        const char* error;
    } cases[] = {
        {"three.shl", {"2", "-0.5", "0"}, ""},
        {"mixed_line_ends.shl", {"+1.5", "-1"}, ""},
        {"empty.shl", {}, "the size line is missing"},
        {"garbage.shl", {}, "the size line holds no count of sections"},
        {"no_headings.shl", {}, "the headings line is missing"},
        {"truncated.shl", {}, "line 5: the section 3 is missing"},
        {"huge_count.shl", {}, "line 4: the section 2 is missing"},
        {"negative_count.shl", {}, "the size line holds no count of sections"},
        {"zero_count.shl", {}, "the size line holds no count of sections"},
        {"out_of_range.shl", {}, "line 3: no \xCE\xB5 of the section 1"},
        {"nan.shl", {}, "line 3: no \xCE\xB5 of the section 1"},
        {"one_column.shl", {}, "line 4: no \xCE\xB5 of the section 2"},
    };
    for (const auto& c : cases) {
        // Starts with a value of its own: a successful read has to replace it, not append to it,
        // and a refused one has to leave it. The error is compared in both cases, so it must stay
        // empty on success.
        std::vector<std::string> eps = {"before"};
        std::string error;
        EXPECT_EQ(readShellsText(fileText(kFixtures / "shells" / c.file), eps, error), !c.eps.empty()) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        EXPECT_EQ(eps, c.eps.empty() ? std::vector<std::string>{"before"} : c.eps) << c.file;
    }
}

// No line fails for its length: a heading of a megabyte, a megabyte of
// blanks before an ε.
TEST(ShellsFile, LongLines)
{
    // 1 << 20 is 1,048,576 characters. The first run makes up the headings line, the second
    // separates the section's number from its ε, and the result must be the bare "0.5" with no
    // blanks left on it.
    const std::string text = "size: 1\n" + std::string(1 << 20, 'h') + "\n1" + std::string(1 << 20, ' ') + "0.5\n";
    std::vector<std::string> eps;
    std::string error;
    EXPECT_TRUE(readShellsText(text, eps, error)) << error;
    EXPECT_EQ(eps, std::vector<std::string>{"0.5"});
}

// A saved list reads back as a preset: the sections laid out evenly, each
// with the ε it had.
TEST_F(ModposFiles, SavedListLoadsAsAPreset)
{
    const fs::path name = folder_ / "p.shl";
    // Saved for R = 12 and loaded below for R = 9. The file holds a number and an ε per section
    // and no radii, so the radii have to come from the grain given at loading.
    ShellTable table = defaultShellTable(3, grain(12));
    table[0].eps = "1.5";
    table[2].eps = "-2";
    RecordingHost host;
    ASSERT_TRUE(saveShellsFile(name, table, host));
    // The ε of the headings is written as its two UTF-8 bytes, and lines end in LF, unlike the CR
    // LF of the .osm file. Section 2 was not edited and is written with the default ε of 0.
    EXPECT_EQ(fileText(name), "size: 3\nsection\t\xCE\xB5(x)\n1\t1.5\n2\t0\n3\t-2\n");
    const auto preset = loadPreset("2", name.string(), grain(9), host);
    ASSERT_TRUE(preset);
    ShellTable expected = defaultShellTable(3, grain(9));
    expected[0].eps = "1.5";
    expected[2].eps = "-2";
    EXPECT_EQ(*preset, expected);
    EXPECT_TRUE(host.errors().empty());
    EXPECT_EQ(presetKey("2"), "button2");
}

TEST_F(ModposFiles, PresetAndListFailures)
{
    // The 4 is the slot name passed to loadPreset. An empty path and a path to a file that is gone
    // both count as an empty slot; a path that exists but cannot be opened as a file, such as a
    // folder, gets the other message.
    const std::string kEmptySlot = "The 4 slot is empty. Click on it the right mouse button and assign a file";
    const fs::path bad = kFixtures / "shells" / "nan.shl";
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"", kEmptySlot},
        {(folder_ / "missing.shl").string(), kEmptySlot},
        {folder_.string(), "Couldn't open file: " + folder_.string()},
        {bad.string(), "Wrong format of the shells file " + bad.string() + ", line 3: no \xCE\xB5 of the section 1"},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        EXPECT_FALSE(loadPreset("4", c.path, grain(9), host));
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.error});
    }
    RecordingHost host;
    // A folder given as the file name makes the opening fail without relying on file permissions.
    EXPECT_FALSE(saveShellsFile(folder_, defaultShellTable(1, grain(9)), host));
    EXPECT_EQ(host.errors(), std::vector<std::string>{"Couldn't open file: " + folder_.string() + " for writing."});
}

TEST(OscFile, FixturesThroughTheReader)
{
    const OscTable twoRows = {{"1", "1", "0", "5", "4", "-90"}, {"2", "-0.5", "5", "10", "3", "0"}};
    // badRow counts from 1. It is 0 where the refusal concerns no single row, as for an empty file
    // or a bad count.
    const struct {
        const char* file;
        bool read;
        std::size_t badRow;
    } cases[] = {
        {"two_rows.osm", true, 0},        {"mixed_line_ends.osm", true, 0}, {"empty.osm", false, 0},
        {"garbage.osm", false, 0},        {"truncated.osm", false, 3},      {"huge_count.osm", false, 2},
        {"negative_count.osm", false, 0}, {"out_of_range.osm", false, 1},   {"nan.osm", false, 1},
        {"five_columns.osm", false, 1},   {"seven_columns.osm", false, 1},  {"fractional_steps.osm", false, 1},
    };
    for (const auto& c : cases) {
        OscTable table = kBefore;
        // 99 is not an expected value, so a refusal has to set badRow itself, even when the answer
        // is 0.
        std::size_t badRow = 99;
        EXPECT_EQ(readOscText(fileText(kFixtures / "osm" / c.file), table, badRow), c.read) << c.file;
        if (c.read) {
            EXPECT_EQ(table.size(), 2u) << c.file;
        } else {
            EXPECT_EQ(badRow, c.badRow) << c.file;
            EXPECT_EQ(table, kBefore) << c.file;
        }
    }
    OscTable table;
    std::size_t badRow = 0;
    ASSERT_TRUE(readOscText(fileText(kFixtures / "osm" / "two_rows.osm"), table, badRow));
    EXPECT_EQ(table, twoRows);
    // No line fails for its length: a megabyte of blanks between two cells.
    ASSERT_TRUE(readOscText("size: 1\n1\t1" + std::string(1 << 20, ' ') + "0\t5\t4\t-90\n", table, badRow));
    // The table still held two rows from the read before; one row now shows that a read replaces
    // the contents.
    EXPECT_EQ(table, OscTable{twoRows[0]});
}

TEST_F(ModposFiles, OscTableRoundTripAndFailures)
{
    OscTable table = initialOscTable();
    table.resize(3);
    // Three rows over 7.5 give bounds 2.5 apart: 0 to 2.5, 2.5 to 5 and 5 to 7.5, as the saved
    // text shows in its third and fourth columns.
    defaultOscPattern(table, 7.5);
    table[1].name = "named";  // a row's number is written, not its name
    const fs::path name = folder_ / "p.osm";
    RecordingHost host;
    ASSERT_TRUE(saveOscFile(name, table, host));
    EXPECT_EQ(fileText(name), "size: 3\r\n1\t1\t0\t2.5\t5\t0\r\n2\t-1\t2.5\t5\t5\t90\r\n"
                              "3\t0.3333333\t5\t7.5\t5\t180\r\n");
    OscTable read = kBefore;
    ASSERT_TRUE(loadOscFile(name, read, host));
    // Reading gives a row its number as its name, so "named" comes back as "2" and the expected
    // table has to follow.
    table[1].name = "2";
    EXPECT_EQ(read, table);
    EXPECT_TRUE(host.errors().empty());

    const struct {
        fs::path path;
        std::string error;
    } failures[] = {
        {folder_ / "missing.osm", "ERROR. Couldn't open file for reading"},
        {kFixtures / "osm" / "truncated.osm", "ERROR. Wrong format detected, row: 3"},
    };
    for (const auto& f : failures) {
        RecordingHost failed;
        // A fresh copy for each failure, to check that a refused load leaves the caller's table
        // alone.
        OscTable kept = kBefore;
        EXPECT_FALSE(loadOscFile(f.path, kept, failed));
        EXPECT_EQ(kept, kBefore);
        EXPECT_EQ(failed.errors(), std::vector<std::string>{f.error});
    }
    RecordingHost failed;
    EXPECT_FALSE(saveOscFile(folder_, table, failed));
    EXPECT_EQ(failed.errors(), std::vector<std::string>{"ERROR. Couldn't open file for writing"});
}
