#pragma once
// Where the desktop program keeps its files: the configuration in the user's
// configuration folder (an installed program cannot write beside itself), the
// temporary files in a folder of its own under the system's temporary folder.
#include <filesystem>

#include "app/config_file.h"

namespace grainex::ui {

// <configuration folder>/grainex64.ini; XDG_CONFIG_HOME is honoured.
std::filesystem::path configFilePath();

// The folders the first-start values name: the user's home folder for the
// data and viewer folders, the program's folder, the temporary folder.
FirstStartPaths firstStartPaths();

}  // namespace grainex::ui
