#pragma once
// The manual page of the oscillating-shells tool in files (".osm"):
//
//   size: <n>
//   1<TAB>Amp<TAB>Xmin<TAB>Xmax<TAB>Steps<TAB>Phase
//   ...
//
// lines ending in CR LF (the reader takes LF as well). A row's first field is
// its number; read back it becomes the row's name.
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "common/calc_host.h"
#include "model/oscillation.h"

namespace grainex {

inline constexpr const char* kOscFileFilter = "file osm (*.osm)|*.osm";
// The label under the table after a failed load or save.
inline constexpr const char* kOscReadFailedLabel = "error during reading the file";
inline constexpr const char* kOscWriteFailedLabel = "error during writing the file";

void writeOscText(std::ostream& out, const OscTable& table);
// Saves through a temporary beside the target; "ERROR. Couldn't open file
// for writing" when it cannot be written.
bool saveOscFile(const std::filesystem::path& name, const OscTable& table, CalcHost& host);

// The rows of a file: at least one, each a line of six fields whose Amp,
// Xmin, Xmax and Phase are numbers and whose Steps is a whole number. False
// for a text that is not such a file, with the row at fault in badRow (0 for
// the size line); the table is then as it was.
bool readOscText(std::string_view text, OscTable& table, std::size_t& badRow);
// Reads a file: "ERROR. Couldn't open file for reading", or "ERROR. Wrong
// format detected, row: " and the row, and the table stays as it was.
bool loadOscFile(const std::filesystem::path& name, OscTable& table, CalcHost& host);

}  // namespace grainex
