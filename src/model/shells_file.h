#pragma once
// Strain profiles in files (".shl"), written by "Save list to file" and read
// by the five preset buttons of the position-modification dialog:
//
//   size: <n>
//   section<TAB>ε(x)
//   1<TAB><ε of the core>
//   ...
//   n<TAB><ε of the last section>
//
// every line ending in LF (the reader takes CR LF as well). The file holds
// only the ε of each section; a preset lays the sections out evenly over the
// grain (the default layout) and takes their ε from the file.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/calc_host.h"
#include "model/grain_node.h"
#include "model/shells_table.h"

namespace grainex {

void writeShellsText(std::ostream& out, const ShellTable& table);
// Saves through a temporary beside the target; a file that cannot be written
// gives "Couldn't open file: <name> for writing.".
bool saveShellsFile(const std::filesystem::path& name, const ShellTable& table, CalcHost& host);

// The ε texts of a file's sections (at least one, each a number); false,
// with the reason in error, for a text that is not a shells file.
bool readShellsText(std::string_view text, std::vector<std::string>& eps, std::string& error);

// A file as a table of the default layout carrying the file's ε values. A
// file that cannot be read gives "Couldn't open file: <path>", one that is
// not a shells file says why.
std::optional<ShellTable> loadShellsTable(const std::filesystem::path& name, const StGrainPrm& grain, CalcHost& host);
// A preset button's left click: the file stored for the slot. A slot without
// a file (no name, or a name that does not exist) gives "The <caption> slot
// is empty. Click on it the right mouse button and assign a file". Nothing
// changes when there is no table.
std::optional<ShellTable> loadPreset(const std::string& caption, const std::string& storedPath, const StGrainPrm& grain,
                                     CalcHost& host);

// Where the dialog keeps its files in the configuration: section "modpos",
// the folder under "datadir", each preset's file under "button" + caption.
inline constexpr const char* kModposSection = "modpos";
inline constexpr const char* kModposDataDirKey = "datadir";
std::string presetKey(const std::string& caption);
// The save dialog of presets and lists.
inline constexpr const char* kShellsFileName = "shells";
inline constexpr const char* kShellsFileExtension = "shl";
inline constexpr const char* kShellsFileFilter = "shells files (*.shl)|*.shl|";

}  // namespace grainex
