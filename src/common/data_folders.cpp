#include "common/data_folders.h"

#include <array>
#include <cstdlib>
#include <system_error>

namespace grainex {
namespace fs = std::filesystem;
namespace {

constexpr const char* kProgramName = "grainex64";

fs::path environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

}  // namespace

fs::path installedDataFolder(const fs::path& programFolder)
{
    if (programFolder.empty())
        return {};
    return (programFolder / ".." / "share" / kProgramName).lexically_normal();
}

DataFolders dataFoldersOf(const fs::path& configFolder, const fs::path& programFolder)
{
    return {configFolder, programFolder, installedDataFolder(programFolder)};
}

std::optional<fs::path> dataFileFolder(const DataFolders& folders, const std::string& fileName)
{
    for (const fs::path& folder : std::array{folders.userCopies, folders.program, folders.installed}) {
        std::error_code error;  // a folder that cannot be looked into holds nothing
        if (!folder.empty() && fs::is_regular_file(folder / fileName, error))
            return folder;
    }
    return std::nullopt;
}

fs::path userConfigFolder()
{
    // The XDG base directory rules: a relative $XDG_CONFIG_HOME is ignored.
    const fs::path configHome = environmentPath("XDG_CONFIG_HOME");
    if (configHome.is_absolute())
        return configHome / kProgramName;
    const fs::path home = environmentPath("HOME");
    return home.empty() ? fs::path() : home / ".config" / kProgramName;
}

}  // namespace grainex
