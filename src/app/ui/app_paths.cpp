#include "app/ui/app_paths.h"

#include <QDir>
#include <QStandardPaths>

#include "common/program_folder.h"

namespace grainex::ui {
namespace {
std::filesystem::path pathOf(const QString& folder)
{
    return std::filesystem::path(folder.toStdString());
}
}  // namespace

std::filesystem::path configFilePath()
{
    return pathOf(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)) / "grainex64.ini";
}

FirstStartPaths firstStartPaths()
{
    return {pathOf(QDir::homePath()), programFolder(), pathOf(QDir::tempPath()) / "grainex64"};
}

}  // namespace grainex::ui
