#include <gtest/gtest.h>

#include <sstream>

#include "fitting/region_list_settings.h"

using namespace grainex;

TEST(FitListSettings, AbsentKeysGiveTheDefaults)
{
    const FitListSettings s = readFitListSettings(IniFile(), "/home/user");
    EXPECT_EQ(s.dir, "/home/user");
    EXPECT_EQ(s.recent, (RecentListFiles{"1).", "2).", "3).", "4).", "5)."}));
    EXPECT_EQ(s.step, "5");
    EXPECT_EQ(s.width, "10");
}

TEST(FitListSettings, WrittenSettingsReadBackUnderTheirKeys)
{
    FitListSettings s;
    s.dir = "/data/lists";
    s.recent[0] = "/data/lists/a.flt";
    s.recent[4] = "/data/b.flt";
    s.step = "2.5";
    s.width = "7";
    IniFile ini;
    writeFitListSettings(ini, s);
    EXPECT_EQ(ini.keys("fitlist"),
              (std::vector<std::string>{"dir", "file1", "file2", "file3", "file4", "file5", "step", "width"}));
    std::ostringstream text;
    ini.write(text);
    IniFile read;
    std::istringstream in(text.str());
    read.parse(in);
    EXPECT_EQ(readFitListSettings(read, "/home/user"), s);
}
