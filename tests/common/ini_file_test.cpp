#include <gtest/gtest.h>

#include <sstream>

#include "common/ini_file.h"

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
