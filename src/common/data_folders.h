#pragma once
// Where the programs find their data files (the element table, script
// templates): the user's own copy of a file edited in the program comes first,
// then the file beside the program (the build tree), then the installed data
// folder.
#include <filesystem>
#include <optional>
#include <string>

namespace grainex {

struct DataFolders {
    std::filesystem::path userCopies;  // the user's configuration folder, where edited files are saved
    std::filesystem::path program;     // the program's own folder
    std::filesystem::path installed;   // <prefix>/share/grainex64
};

// The installed data folder of a program installed as <prefix>/bin/program:
// <prefix>/share/grainex64. Empty when the program folder is not known.
std::filesystem::path installedDataFolder(const std::filesystem::path& programFolder);

// The three folders for a configuration folder and a program folder.
DataFolders dataFoldersOf(const std::filesystem::path& configFolder, const std::filesystem::path& programFolder);

// The first of the user's copies, the program folder and the installed data
// folder that holds the file; none when no folder does. A folder left empty is
// passed over.
std::optional<std::filesystem::path> dataFileFolder(const DataFolders& folders, const std::string& fileName);

// The program's configuration folder as the XDG base directory rules place it:
// "grainex64" in $XDG_CONFIG_HOME when that is an absolute path, else in
// ~/.config. Empty when neither variable tells where the home folder is.
std::filesystem::path userConfigFolder();

}  // namespace grainex
