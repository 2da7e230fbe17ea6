#include <QCoreApplication>
#include <gtest/gtest.h>

#include "common/program_folder.h"
#include "common/ui/desktop_folders.h"
#include "support/scoped_env.h"

using namespace grainex;
namespace fs = std::filesystem;

namespace {

// The desktop program and the batch tool find the user's copies in one folder.
TEST(DesktopFolders, ConfigurationFolderIsTheBatchToolsOne)
{
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("grainex64");  // the program's name, as it runs
    const grainex::testing::ScopedEnv xdg("XDG_CONFIG_HOME", "/srv/cfg");
    EXPECT_EQ(ui::configFolder(), fs::path("/srv/cfg/grainex64"));
    EXPECT_EQ(ui::configFolder(), userConfigFolder());
    EXPECT_EQ(ui::configFilePath(), fs::path("/srv/cfg/grainex64/grainex64.ini"));
    const DataFolders folders = ui::desktopDataFolders();
    EXPECT_EQ(folders.userCopies, userConfigFolder());
    EXPECT_EQ(folders.program, programFolder());
    EXPECT_EQ(folders.installed, installedDataFolder(programFolder()));
    QCoreApplication::setApplicationName(testName);
}

}  // namespace
