#include <gtest/gtest.h>

#include <sstream>

#include "common/ini_file.h"
#include "support/temp_folder.h"

using namespace grainex;

TEST(IniFile, NamesIgnoreCaseAndBadNumbersGiveDefaults)
{
    std::istringstream text("[Gen]\r\nNUM=3\r\nnam1=Cu\r\nbad=x1\r\nflag=2\r\n[cu]\r\na1= 13.338\r\n");
    IniFile ini;
    ini.parse(text);
    EXPECT_EQ(ini.readInteger("gen", "num", 0), 3);
    EXPECT_EQ(ini.readString("GEN", "Nam1", "?"), "Cu");
    EXPECT_EQ(ini.readString("gen", "nam2", "0"), "0");
    EXPECT_EQ(ini.readInteger("gen", "bad", 7), 7);
    EXPECT_DOUBLE_EQ(ini.readFloat("Cu", "a1", 1.0), 13.338);
    EXPECT_DOUBLE_EQ(ini.readFloat("missing", "a1", 1.0), 1.0);
    EXPECT_TRUE(ini.readBool("gen", "flag", false));
    EXPECT_FALSE(ini.load("/nonexistent/dir/file.ini"));
}

TEST(IniFile, SectionsAndKeysAreListedAcrossRepeatedSections)
{
    std::istringstream text("[gen]\nnum=2\nnam1=H\n[H]\na1=\n[GEN]\nNam2=He\n");
    IniFile ini;
    ini.parse(text);
    EXPECT_EQ(ini.sectionCount(), 3u);
    EXPECT_TRUE(ini.hasSection("h"));
    EXPECT_FALSE(ini.hasSection("He"));
    EXPECT_TRUE(ini.hasKey("H", "A1"));  // present, though its value is empty
    EXPECT_FALSE(ini.hasKey("H", "b1"));
    EXPECT_FALSE(ini.hasKey("He", "a1"));
    EXPECT_EQ(ini.keys("gen"), (std::vector<std::string>{"num", "nam1", "Nam2"}));
    EXPECT_TRUE(ini.keys("missing").empty());
}

namespace {
std::string written(const IniFile& ini)
{
    std::ostringstream out;
    ini.write(out);
    return out.str();
}
}  // namespace

// A value replaces the one reading finds, under the key's own spelling and in
// its place; a new key goes after its section's last line that is not blank,
// a new section to the end; comments and blank lines stay; lines end in CR LF.
TEST(IniFile, WritesInPlaceOrAtTheEndOfTheSection)
{
    const struct {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
        const char* expected;
    } cases[] = {
        {"[Latt]\nRGrain=10\nN=1\n", "latt", "rgrain", "15", "[Latt]\r\nRGrain=15\r\nN=1\r\n"},
        {"; top\n[a]\nx= 1 \n; note\n\n[b]\ny=2\n", "A", "z", "3",
         "; top\r\n[a]\r\nx= 1\r\n; note\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
        {"[a]\nx=1\n", "b", "y", "", "[a]\r\nx=1\r\n[b]\r\ny=\r\n"},
        {"", "a", "x", "1", "[a]\r\nx=1\r\n"},
        // A repeated section: the first entry of the name is the one read and
        // replaced; a new key joins the first section of the name.
        {"[a]\nx=1\n[A]\ny=2\nx=3\n", "a", "x", "4", "[a]\r\nx=4\r\n[A]\r\ny=2\r\nx=3\r\n"},
        {"[a]\nx=1\n[A]\ny=2\n", "a", "y", "5", "[a]\r\nx=1\r\n[A]\r\ny=5\r\n"},
        {"[a]\nx=1\n[A]\ny=2\n", "a", "z", "6", "[a]\r\nx=1\r\nz=6\r\n[A]\r\ny=2\r\n"},
        // A comment that looks like an entry stays a comment.
        {"[a]\n;x=1\n", "a", "x", "2", "[a]\r\n;x=1\r\nx=2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream text(c.text);
        IniFile ini;
        ini.parse(text);
        ini.writeString(c.section, c.key, c.value);
        EXPECT_EQ(written(ini), c.expected);
        EXPECT_EQ(ini.readString(c.section, c.key, "?"), c.value);
    }
}

TEST(IniFile, NumbersAndSwitchesAreWrittenAsTheyAreRead)
{
    IniFile ini;
    ini.writeInteger("latt", "emono", -1);
    ini.writeBool("diff", "deg", true);
    ini.writeBool("diff", "extr", false);
    EXPECT_EQ(written(ini), "[latt]\r\nemono=-1\r\n[diff]\r\ndeg=1\r\nextr=0\r\n");
    EXPECT_EQ(ini.readInteger("LATT", "EMONO", 0), -1);
    EXPECT_TRUE(ini.readBool("diff", "deg", false));
    EXPECT_FALSE(ini.readBool("diff", "extr", true));
}

using IniFileSave = grainex::testing::TempFolderTest;

TEST_F(IniFileSave, SavedFileReadsBackAndAnUnwritableOneIsReported)
{
    const auto path = folder_ / "round.ini";
    std::istringstream text("[aux]\r\ndataDir=/data/run 1\r\n[que]\nitems=3\n");
    IniFile ini;
    ini.parse(text);
    ini.writeString("aux", "winStyle", "Windows");
    std::string error;
    ASSERT_TRUE(ini.save(path, error)) << error;

    EXPECT_EQ(grainex::testing::fileText(path),
              "[aux]\r\ndataDir=/data/run 1\r\nwinStyle=Windows\r\n[que]\r\nitems=3\r\n");
    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.readString("aux", "dataDir", "?"), "/data/run 1");
    EXPECT_EQ(back.readInteger("que", "items", 0), 3);

    // A file where a folder should be.
    EXPECT_FALSE(ini.save(path / "below.ini", error));
    EXPECT_EQ(error, "Not a directory");
}
