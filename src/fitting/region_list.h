#pragma once
// The region fitting list: a series of data ranges of one experiment, each
// fitted on its own, and what each fit says of the grain: the lattice
// parameter implied by the first peak function's position scale b, its
// relative change, the peak width at the range's average distance and the
// convergence. The grid's texts and the result records live here; the list
// window shows them and the batch (fitting/region_batch.h) fills them.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fitting/fit_results.h"

namespace grainex {

// One result record per range, in grid order.
struct StFitListRes {
    bool success = false;
    float xmin = 0.0f;
    float xmax = 0.0f;
    float xave = 0.0f;
    float alp = 0.0f;
    float alpRel = 0.0f;  // alp/aₒ-1
    float pw = 0.0f;      // peak width at Xave
    float conv = 0.0f;
    float blR = 0.0f;  // carried to the clipboard only
    float blA = 0.0f;
    float last = 1.0f;
};

// The grid's data columns 1–7; column 0 is the row number.
inline constexpr std::size_t kListColumns = 7;
inline constexpr std::array<std::string_view, kListColumns> kListHeadings = {"Xmin",     "Xmax", "Xave", "alp",
                                                                             "alp/aₒ-1", "p.w.", "Conv"};
// The first result column (alp); the columns before it hold the range.
inline constexpr std::size_t kFirstResultColumn = 3;
inline constexpr std::string_view kErrorCell = "error";

using ListRowCells = std::array<std::string, kListColumns>;

struct FitListState {
    std::vector<ListRowCells> rows;        // the data rows, at least one
    std::vector<ListRowCells> statistics;  // the three rows of "<x>" while shown
    std::vector<StFitListRes> records;

    bool statisticsShown() const { return !statistics.empty(); }
};

// The grid's numbers: the ranges' single-precision values in the shortest
// text that reads back as the same value (a list saved and loaded keeps its
// ranges), results in the exponent form %.*e with that many significant
// digits (3.65115e+00).
std::string listNumber(float value);
std::string exponentForm(double value, int significant);

// A new list: one row from 0 to the largest distance of the experiment, its
// Xave the middle (a batch reads it).
FitListState newFitList(float largestDistance);

// The rows cut the range 0…largestDistance into equal parts (Xave the middle
// of each, accumulated in single precision); the result cells are emptied.
void redistribute(FitListState& list, float largestDistance);
// An empty row at the end; the last row removed (false when one is left).
void appendRow(FitListState& list);
bool removeLastRow(FitListState& list);
// Forgets the records and the statistics, redistributes the rows and keeps
// the first.
void clearList(FitListState& list, float largestDistance);

// "Add rows" of the scanning list: n = trunc((to − from − width)/step + 1)
// rows from `from` on, each `width` wide, `step` apart. A text that is not a
// number, step ≤ 0, width ≤ 0 or to − from < width is refused: false, with
// the message, and the list as it was.
bool addScanRows(FitListState& list, std::string_view from, std::string_view to, std::string_view step,
                 std::string_view width, std::string& error);
// The most rows a scan makes; a smaller step is refused.
inline constexpr std::size_t kMaxListRows = 100000;

// After editing a row's bounds: its Xave becomes their middle. False, with the
// message, when a bound is not a number (the row stays as it is).
bool updateRowAverage(FitListState& list, std::size_t row, std::string& error);

// What outcomes are computed with besides the fits: the lattice parameter of
// the grain model and the fitting window's δ(r) correction.
struct ListOutcomeSettings {
    double latticeParameter = 0.0;
    double deltaRCorrection = 0.0;
};

// One range's record and row from its own fit, read with the functions that
// fit ran with: results with code 0 and a peak give b of the first peak,
// alp = lattice parameter × b, alp/aₒ-1 = b − 1 − correction (the sign of the
// δ(r) diagram), p.w. = Xave·f + c and the convergence; anything else (no
// results, an error code, no peak) marks columns 4–7 "error" and keeps the
// bounds.
void recordOutcome(const std::optional<FitResults>& results, const FitShape& shape, const ListOutcomeSettings& settings,
                   StFitListRes& record, ListRowCells& row);

// The records of the grid's rows, without results. False, with the message
// naming the row, when a bound or Xave is not a number.
bool recordsFromRows(const FitListState& list, std::vector<StFitListRes>& records, std::string& error);
// Empties the result cells of a row.
void clearResults(ListRowCells& row);

enum class StatisticsEnd { added, alreadyShown, noSuccessfulFit };
inline constexpr const char* kNoSuccessfulFit = "No range of the list was fitted successfully: no mean values";
// "<x>": the mean and standard deviation of alp/aₒ-1, p.w. and Conv over the
// successful records, appended as three rows.
StatisticsEnd addStatistics(FitListState& list);

// The clipboard text: per record its number and its ten numbers, tabs
// before each, lines ending CR LF.
std::string listClipboardText(const std::vector<StFitListRes>& records);

}  // namespace grainex
