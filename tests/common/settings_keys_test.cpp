#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/settings_keys.h"

using namespace grainex;

namespace {

const FirstStartPaths kPaths{"/home/ann", "/opt/grainex64", "/tmp/grainex64"};

SettingsKeys readFrom(const std::string& text)
{
    std::istringstream in(text);
    IniFile ini;
    ini.parse(in);
    return readSettingsKeys(ini, kPaths);
}

// Missing folders read as the home folder; a missing or empty conversion
// script as the one beside the program.
TEST(SettingsKeys, DefaultsOfMissingKeys)
{
    const SettingsKeys expected{"/home/ann", "/home/ann", "/home/ann", "",   "/opt/grainex64/cpng.sh",
                                "/home/ann", true,        false,       false};
    EXPECT_EQ(readFrom(""), expected);
    EXPECT_EQ(readFrom("[aux]\nconvappscr=\n"), expected);
    EXPECT_EQ(readFrom("[aux]\nconvappscr=/usr/bin/conv.sh\n").convAppScr, "/usr/bin/conv.sh");
}

// An installed program keeps its script in <prefix>/share/grainex64, the build
// tree beside the program.
TEST(SettingsKeys, DefaultConversionScriptIsTheOneThatComesWithTheProgram)
{
    const auto prefix = std::filesystem::temp_directory_path() / ("grainex-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/grainex64");
    std::ofstream(prefix / "share/grainex64/cpng.sh") << "#!/bin/sh\n";
    const FirstStartPaths installed{"/home/ann", prefix / "bin", "/tmp/grainex64"};
    EXPECT_EQ(readSettingsKeys(IniFile{}, installed).convAppScr, (prefix / "share/grainex64/cpng.sh").string());
    std::ofstream(prefix / "bin/cpng.sh") << "#!/bin/sh\n";
    EXPECT_EQ(readSettingsKeys(IniFile{}, installed).convAppScr, (prefix / "bin/cpng.sh").string());
    std::filesystem::remove_all(prefix);
}

TEST(SettingsKeys, PathsAndSwitchesAreWrittenApart)
{
    const SettingsKeys keys{"/usr/bin", "/tmp/g", "/data", "/opt/fit", "/opt/conv.sh", "/exp", false, true, true};
    IniFile ini;
    writeSettingsPaths(ini, keys);
    EXPECT_EQ(ini.keys("aux"), (std::vector<std::string>{"path_rastop", "path_tmp", "dataDir", "fitrunnerDir",
                                                         "convappscr", "pathDataExp"}));
    writeSettingsSwitches(ini, keys);
    EXPECT_EQ(readSettingsKeys(ini, kPaths), keys);
}

}  // namespace
