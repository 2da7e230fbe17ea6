// Where the data files are looked for: the user's copy, the program folder,
// the installed data folder, in that order.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "common/data_folders.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::ScopedEnv;
namespace fs = std::filesystem;

namespace {

// The data folder hangs from the parent of the program's folder, /opt/gx for /opt/gx/bin. A
// trailing slash must not count as a level: parent_path() of /usr/bin/ is /usr/bin, not /usr. An
// empty program folder gives an empty path rather than a relative share/grainex64.
TEST(DataFolders, InstalledFolderIsBesideTheProgramsFolder)
{
    EXPECT_EQ(installedDataFolder("/opt/gx/bin"), fs::path("/opt/gx/share/grainex64"));
    EXPECT_EQ(installedDataFolder("/usr/bin/"), fs::path("/usr/share/grainex64"));
    EXPECT_EQ(installedDataFolder(""), fs::path());
    const DataFolders folders = dataFoldersOf("/home/ann/.config/grainex64", "/usr/bin");
    EXPECT_EQ(folders.userCopies, fs::path("/home/ann/.config/grainex64"));
    EXPECT_EQ(folders.program, fs::path("/usr/bin"));
    EXPECT_EQ(folders.installed, fs::path("/usr/share/grainex64"));
}

class DataFileFolderTest : public grainex::testing::TempFolderTest {
protected:
    void SetUp() override
    {
        // folder_ belongs to the base, so its SetUp runs before the three paths are built on it.
        TempFolderTest::SetUp();
        folders_ = {folder_ / "config", folder_ / "bin", folder_ / "share"};
        for (const fs::path& f : {folders_.userCopies, folders_.program, folders_.installed})
            fs::create_directories(f);
    }
    static void put(const fs::path& folder) { std::ofstream(folder / "scFact.sft") << "[gen]\n"; }

    DataFolders folders_;
};

// Copies are added from the last place searched to the first and none is removed, so each new
// answer has to overrule the ones before.
TEST_F(DataFileFolderTest, FirstFolderHoldingTheFileWins)
{
    EXPECT_EQ(dataFileFolder(folders_, "scFact.sft"), std::nullopt);
    put(folders_.installed);
    EXPECT_EQ(dataFileFolder(folders_, "scFact.sft"), folders_.installed);
    put(folders_.program);
    EXPECT_EQ(dataFileFolder(folders_, "scFact.sft"), folders_.program);
    put(folders_.userCopies);
    EXPECT_EQ(dataFileFolder(folders_, "scFact.sft"), folders_.userCopies);
    EXPECT_EQ(dataFileFolder(folders_, "cpng.sh"), std::nullopt);
}

// A folder of the file's name is no file; an unknown folder is not the
// current one, even where that holds the file.
TEST_F(DataFileFolderTest, FoldersAndUnknownFoldersArePassedOver)
{
    fs::create_directory(folders_.userCopies / "scFact.sft");
    put(folders_.installed);
    EXPECT_EQ(dataFileFolder(folders_, "scFact.sft"), folders_.installed);

    // With "" as a folder, the joined path would be plain scFact.sft, which the current folder now
    // holds. The current folder belongs to the whole process, so it is put back before the check.
    const fs::path before = fs::current_path();
    fs::current_path(folders_.program);
    put(".");
    const auto found = dataFileFolder({"", "", folders_.installed}, "scFact.sft");
    fs::current_path(before);
    EXPECT_EQ(found, folders_.installed);
}

TEST(DataFolders, UserConfigFolderFollowsTheXdgRules)
{
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        const char* expected;
    };
    // nullptr stands for an unset variable. An unset, empty or relative XDG_CONFIG_HOME falls back
    // to .config under HOME; with neither, the result is an empty path.
    const Case cases[] = {
        {"/srv/cfg", "/home/ann", "/srv/cfg/grainex64"},
        {"/srv/cfg", nullptr, "/srv/cfg/grainex64"},
        {nullptr, "/home/ann", "/home/ann/.config/grainex64"},
        {"", "/home/ann", "/home/ann/.config/grainex64"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/grainex64"},  // ignored, as the rules say
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgConfigHome ? c.xdgConfigHome : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        // Both variables are controlled on each pass, so the environment the tests are started
        // from cannot decide a result.
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(userConfigFolder(), fs::path(c.expected));
    }
}

}  // namespace
