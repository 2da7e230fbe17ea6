#pragma once
// The release window file (".rwf"): the release dialog's grid as text.
//   ver: 0
//   sizeRC: <rows, the header row included><TAB>10
//   <an empty line>
//   the header row, then one line per grid row: its ten cells joined by TABs
// Lines end in CR LF; the reader takes LF too. Cells are split at the TABs
// only, so an empty F cell stays in its column.
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fitting/peak_table.h"
#include "fitting/release_grid.h"

namespace grainex {

inline constexpr const char* kReleaseFileFilter = "Release window file (*.rwf)|*.rwf";
// The same filter as the desktop's file dialogs take it.
inline constexpr const char* kReleaseFileNameFilter = "Release window file (*.rwf)";
inline constexpr const char* kReleaseFileExtension = "rwf";
// The name the file dialogs offer.
inline constexpr const char* kReleaseFileDefaultName = "results";
inline constexpr const char* kInvalidNumberOfCols = "ERROR: invalid number of cols";

void writeReleaseFile(std::ostream& out, const std::vector<ReleaseRow>& rows);
// False, with the reason, when the grid has no rows or the file cannot be
// written; the file is then as it was.
bool saveReleaseFile(const std::filesystem::path& path, const std::vector<ReleaseRow>& rows, std::string& error);

// The rows of a release window file. Each row's peak ("Lp.") must follow the
// one before it and lie in the peak table; I cells hold numbers, F cells a
// number or nothing, on/off cells "1" or "0". False, with the reason (the
// line it is in), and rows as they were, for anything else.
bool readReleaseFile(std::string_view text, const PeakTable& table, std::vector<ReleaseRow>& rows, std::string& error);
// The file's rows into the grid, which then spans their peaks; on failure
// the grid stays as it was.
bool openReleaseFile(const std::filesystem::path& path, const PeakTable& table, ReleaseGrid& grid, std::string& error);

}  // namespace grainex
