// The element table as the grid's cell texts and their way back into the file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "diffraction/element_table_file.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"
#include "support/unprivileged_files.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::RecordingHost;
namespace fs = std::filesystem;

namespace {

// A failed read is reported as a test failure, but the table is still returned, since ASSERT_TRUE
// cannot be used in a function that returns a value.
ElementTable shippedTable()
{
    ElementTable table;
    RecordingHost host;
    EXPECT_TRUE(fileSctRead(GRAINEX_DATA_DIR, table, host));
    return table;
}

std::vector<ElementRow> rowsOf(const ElementTable& table)
{
    std::vector<ElementRow> rows;
    for (const StScatEquPrm& e : table)
        rows.push_back(elementRow(e));
    return rows;
}

// Numbers are compared for equality, not closeness: a value of the shipped table has to survive
// the 7 digits of its cell unchanged. The twelve numbers go into one vector, so a mismatch prints
// them together under the element's name.
void expectSameElements(const ElementTable& read, const ElementTable& expected)
{
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const StScatEquPrm &a = read[i], &b = expected[i];
        SCOPED_TRACE(b.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.latt, b.latt);
        EXPECT_EQ((std::vector{a.a1, a.b1, a.a2, a.b2, a.a3, a.b3, a.a4, a.b4, a.c, a.lc, a.mass, a.td}),
                  (std::vector{b.a1, b.b1, b.a2, b.b2, b.a3, b.b3, b.a4, b.b4, b.c, b.lc, b.mass, b.td}));
    }
}

std::string textOf(const IniFile& ini)
{
    std::ostringstream out;
    ini.write(out);
    return out.str();
}

TEST(ElementRows, CellsShowSevenDigitsAndAnUnknownDebyeTemperature)
{
    const ElementTable table = shippedTable();
    EXPECT_EQ(elementRow(table.at(atomIndex("Cu", table))),
              (ElementRow{"Cu", "13.338", "3.5828", "7.1676", "0.247", "5.6158", "11.3966", "1.6735", "64.8126",
                          "1.191", "3.61", "fcc", "63.546", "343"}));

    StScatEquPrm e;
    e.name = "X";
    // Seven significant digits, in exponent form where the plain one gets too long: 1.23456789
    // becomes 1.234568 and 123456789, with nine digits before the point, 1.234568e+08.
    // -0.000123456789 still stays plain, while 2.5e-9 does not.
    e.a1 = 1.23456789;
    e.b1 = 2.5e-9;
    e.c = -0.000123456789;
    e.mass = 123456789;
    const ElementRow row = elementRow(e);
    EXPECT_EQ(row[kCellA1], "1.234568");
    EXPECT_EQ(row[kCellB1], "2.5e-09");
    EXPECT_EQ(row[kCellC], "-0.0001234568");
    EXPECT_EQ(row[kCellMass], "1.234568e+08");
    EXPECT_EQ(row[kCellLatt], "");
    EXPECT_EQ(row[kCellTd], "?");  // 0: not given
    EXPECT_EQ(kElementColumnTitles.front(), std::string("Element"));
    // The titles end here, although a row goes on with two more cells, the mass and the Debye
    // temperature.
    EXPECT_EQ(kElementColumnTitles.back(), std::string("l. type"));
}

// The rows of the shipped table, written back, read as the same table, into
// the file they came from as well as into an empty one.
TEST(ElementRows, WrittenRowsReadAsTheTableTheyShow)
{
    const ElementTable table = shippedTable();
    IniFile shipped, fresh;
    ASSERT_TRUE(shipped.load(fs::path(GRAINEX_DATA_DIR) / kElementTableFile));
    // The shipped file has its sections already and gets values replaced; the empty one needs the
    // element list and each section made.
    for (IniFile* ini : {&shipped, &fresh}) {
        writeElementRows(*ini, rowsOf(table));
        ElementTable read;
        RecordingHost host;
        ASSERT_TRUE(sctTableFromIni(*ini, read, host));
        // A table read without complaint logs nothing, so a line here would mean a cell the reader
        // stumbled over.
        EXPECT_TRUE(host.lines().empty());
        expectSameElements(read, table);
    }
}

// Keys are replaced where they stand; a renamed element gets a section of its
// own, its keys in the file's order, and the old section stays.
TEST(ElementRows, WritingKeepsTheFileAndAddsRenamedElements)
{
    // [Cu] has its keys out of the usual order, a comment between them, a key no cell belongs to
    // and most keys missing, so replacing and adding both happen in one section.
    std::istringstream in("; element table\r\n[gen]\r\nnum=2\r\nnam1=Cu\r\nnam2=Au\r\n[Cu]\r\na1=13.338\r\n"
                          "; Debye temperature in K\r\ntd=343\r\nmass=63.546\r\nnote=kept\r\n[Au]\r\na1=16.8819\r\n");
    IniFile ini;
    ini.parse(in);
    // The second row stands where Au was, so nam2 changes to Ag while num stays 2.
    writeElementRows(ini,
                     {{"Cu", "13.5", "3", "7", "0.2", "5", "11", "1", "64", "1", "3.61", "fcc", "63.5", "?"},
                      {"Ag", "19", "0.4", "18", "0.009", "6", "13", "1", "44", "2", "4.09", "fcc", "107.9", "225"}});
    // In [Cu], a1, td and mass change in place, and the missing keys follow after note, from b1 to
    // latt. The cells of a row end with mass and td, but a new section has td before mass.
    EXPECT_EQ(textOf(ini), "; element table\r\n[gen]\r\nnum=2\r\nnam1=Cu\r\nnam2=Ag\r\n"
                           "[Cu]\r\na1=13.5\r\n; Debye temperature in K\r\ntd=?\r\nmass=63.5\r\nnote=kept\r\n"
                           "b1=3\r\na2=7\r\nb2=0.2\r\na3=5\r\nb3=11\r\na4=1\r\nb4=64\r\nc=1\r\nlc=3.61\r\nlatt=fcc\r\n"
                           "[Au]\r\na1=16.8819\r\n"
                           "[Ag]\r\na1=19\r\nb1=0.4\r\na2=18\r\nb2=0.009\r\na3=6\r\nb3=13\r\na4=1\r\nb4=44\r\nc=2\r\n"
                           "lc=4.09\r\nlatt=fcc\r\ntd=225\r\nmass=107.9\r\n");
}

// Each test starts with a one-element table in a "share" folder, takes write permission from
// folders as needed, and saves as an unprivileged user with some folder as the user's own.
class ElementTableSaveTest : public grainex::testing::TempFolderTest {
protected:
    void SetUp() override
    {
        // The base runs first, since the lines below work inside folder_.
        TempFolderTest::SetUp();
        // What is created as the unprivileged user goes into folders open to all.
        fs::create_directory(tableFolder());
        for (const fs::path& folder : {folder_, tableFolder()})
            fs::permissions(folder, fs::perms::all);
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before a test changes permissions or saves.
        std::ofstream(tableFolder() / kElementTableFile) << kTable;
    }
    void TearDown() override
    {
        // Write permission comes back before the base cleans up: an ordinary user cannot delete
        // what lies in a folder without it.
        for (const fs::path& folder : readOnly_)
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
        TempFolderTest::TearDown();
    }

    fs::path tableFolder() const { return folder_ / "share"; }
    // Makes the folder if it is missing, takes write permission from owner, group and others, and
    // leaves the other bits. The folder is remembered for TearDown, so tests should lock folders
    // through this method.
    void makeReadOnly(const fs::path& folder)
    {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        readOnly_.push_back(folder);
    }
    ElementTableSave save(const fs::path& userFolder) const
    {
        // Permission bits do not hold back root, so the save runs as another user. The object
        // lives until the save has returned; the checks after it run with the test's own rights.
        const grainex::testing::UnprivilegedFiles asUser;
        return saveElementTable(kRows, tableFolder(), userFolder);
    }

    // Written with LF ends and a1=13.338; a save shows by its CR LF ends and by the 13.5 of kRows.
    static constexpr const char* kTable = "; shipped\n[gen]\nnum=1\nnam1=Cu\n[Cu]\na1=13.338\n";
    const std::vector<ElementRow> kRows = {
        {"Cu", "13.5", "3", "7", "0.2", "5", "11", "1", "64", "1", "3.61", "fcc", "63.5", "343"}};
    std::vector<fs::path> readOnly_;
};

TEST_F(ElementTableSaveTest, WritableTableIsSavedWhereItWasRead)
{
    const ElementTableSave result = save(folder_ / "config");
    const fs::path file = tableFolder() / kElementTableFile;
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.file, file);
    EXPECT_EQ(result.message, "The element table is saved to " + file.string() + ".");
    EXPECT_NE(fileText(file).find("; shipped\r\n"), std::string::npos);
    EXPECT_NE(fileText(file).find("a1=13.5\r\n"), std::string::npos);
    // With the table writable in its own place, the user's folder is not even created.
    EXPECT_FALSE(fs::exists(folder_ / "config"));
}

// An installed table the user cannot replace: the user's own copy, in a
// configuration folder made for it, gets the table with the file's other lines.
TEST_F(ElementTableSaveTest, ReadOnlyTableIsSavedAsTheUsersCopy)
{
    makeReadOnly(tableFolder());
    // None of these three folder levels exists yet; the save has to make them.
    const fs::path userFolder = folder_ / "home" / ".config" / "grainex64";
    const ElementTableSave result = save(userFolder);
    const fs::path copy = userFolder / kElementTableFile;
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.file, copy);
    EXPECT_EQ(result.message, (tableFolder() / kElementTableFile).string() +
                                  " is not writable: the element table is saved as your own copy " + copy.string() +
                                  ", which the programs read first from now on.");
    // Equal to the byte, LF ends included, so the shared file was not rewritten.
    EXPECT_EQ(fileText(tableFolder() / kElementTableFile), kTable);
    EXPECT_NE(fileText(copy).find("; shipped\r\n"), std::string::npos);
    ElementTable read;
    RecordingHost host;
    // Reads the copy as a table of its own: it has to be complete, with the [gen] list, not just
    // the changed values.
    ASSERT_TRUE(fileSctRead(userFolder, read, host));
    EXPECT_EQ(read.at(0).a1, 13.5);
}

TEST_F(ElementTableSaveTest, NothingWritableIsAnError)
{
    makeReadOnly(tableFolder());
    // The third case needs a folder made inside this one, which fails here before there is a file
    // to write.
    makeReadOnly(folder_ / "locked");
    struct Case {
        fs::path userFolder;
        fs::path unwritable;  // the file the message names
    };
    const Case cases[] = {
        {tableFolder(), tableFolder() / kElementTableFile},  // the table is the user's copy
        {"", tableFolder() / kElementTableFile},             // no configuration folder known
        {folder_ / "locked" / "grainex64", folder_ / "locked" / "grainex64" / kElementTableFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userFolder);
        const ElementTableSave result = save(c.userFolder);
        EXPECT_FALSE(result.saved);
        // A failed save still names the file it could not write, the same one as in the message.
        EXPECT_EQ(result.file, c.unwritable);
        EXPECT_EQ(result.message, "Unable to write to " + c.unwritable.string());
        EXPECT_EQ(fileText(tableFolder() / kElementTableFile), kTable);
    }
}

}  // namespace
