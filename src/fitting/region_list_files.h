#pragma once
// The files of the region fitting list, lines ending CR LF:
//   ".flt" (the ranges): the number of rows N, "Xmin" tab "Xmax", then N
//          lines of the two bounds, tab-separated;
//   ".fdt" (the results): "size:" tab N, the headings and N rows of the seven
//          cells of the grid, tab-separated, then the statistics rows when
//          they are shown. Its reader brings a list back to be resumed.
// Readers accept LF too; what they refuse leaves the list as it was.
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "fitting/region_list.h"

namespace grainex {

inline constexpr const char* kListReadFailure = "Fatal error during reading the file";

// What a save or load ends with: the error box to show, and for a file that
// was read, where and why it was refused (for the log).
struct ListFileResult {
    bool ok = true;
    std::string message;
    std::string reason;
};

// ".flt": the data rows' bounds as their cells show them (never the
// statistics rows, which have none).
void writeFitListText(std::ostream& out, const FitListState& list);
// False, with the reason, for a text that is not a list of N ≥ 1 pairs of
// numbers (single precision, Xmin below Xmax); on success the list holds the
// ranges (Xave their middle), no results and no statistics.
bool readFitListText(std::string_view text, FitListState& list, std::string& reason);
ListFileResult saveFitListFile(const std::filesystem::path& name, const FitListState& list);
ListFileResult loadFitListFile(const std::filesystem::path& name, FitListState& list);

// ".fdt".
void writeFitDataText(std::ostream& out, const FitListState& list);
// False, with the reason, for a text the writer could not have written. On
// success the list holds the rows, their records (a row with numbers in
// columns 4–7 is a successful one; "error" or empty cells are not) and the
// statistics rows.
bool readFitDataText(std::string_view text, FitListState& list, std::string& reason);
ListFileResult saveFitDataFile(const std::filesystem::path& name, const FitListState& list);
ListFileResult loadFitDataFile(const std::filesystem::path& name, FitListState& list);

}  // namespace grainex
