#pragma once
// The release dialog's grid: one row per peak of a range from…to, each with
// a start ("I") and a fitted ("F") value and a release flag for the peak's
// scale, position (a/aₒ) and width. OK frees the flagged values of the
// fitting window's peaks and gives each its own start value; "Update" fills
// the F cells from the last fit and "From curr. fit" makes them the start.
// Cells hold the texts the grid shows; numbers are written as into any input
// field, in the general form with 7 significant digits (float2str).
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fitting/fit_config_write.h"
#include "fitting/fit_results.h"
#include "fitting/peak_table.h"

namespace grainex {

// The three values of a peak that can be released, in grid order.
enum class ReleaseFlag { scale, position, width };
inline constexpr std::size_t kReleaseFlags = 3;

// The grid's columns: "Lp.", then per flag its I, F and on/off column.
inline constexpr std::size_t kReleaseColumns = 1 + 3 * kReleaseFlags;
inline constexpr std::array<const char*, kReleaseColumns> kReleaseColumnTitles = {
    "Lp.", "scale I", "scale F", "on/off", "a/aₒ  I", "a/aₒ  F", "on/off", "width I", "width F", "on/off"};
// The on/off column of a flag, and the flag of an on/off column (none for
// the other columns: a click there toggles nothing).
std::size_t onOffColumn(ReleaseFlag flag);
std::optional<ReleaseFlag> onOffColumnFlag(std::size_t column);
// Only the I columns can be selected and edited.
bool editableColumn(std::size_t column);

inline constexpr const char* kToOutOfRange = " value of 'to' is out of range";
inline constexpr const char* kFitStatusError = "fitting status: error";

struct ReleaseCell {
    std::string start;   // I
    std::string fitted;  // F; empty until "Update" finds the peak in the fit
    bool released = false;
};

struct ReleaseRow {
    std::size_t peak = 0;  // "Lp."
    std::array<ReleaseCell, kReleaseFlags> cells;

    ReleaseCell& operator[](ReleaseFlag flag) { return cells[static_cast<std::size_t>(flag)]; }
    const ReleaseCell& operator[](ReleaseFlag flag) const { return cells[static_cast<std::size_t>(flag)]; }
};

// The texts of the "Poly*Gauss (RDH)" page's scale factor, a/aₒ and peak
// width fields, taken when the dialog is made.
struct ReleaseStartFields {
    std::string scale;
    std::string position;
    std::string width;
};

// "max. number of rows: " and the number of peaks: the label above the grid.
std::string maxRowsText(std::size_t peaks);

class ReleaseGrid {
public:
    // "Add": rows for peaks from…to (whole numbers, 0 ≤ from ≤ to < the
    // number of peaks), each flag copied from the window's releases, scale I
    // = n_p × scale factor, a/aₒ I = r_p × a/aₒ, width I = the width text.
    // False, with the reason, for any other range or a field that is no
    // number: the rows stay as they were and OK is disabled.
    bool add(std::string_view fromText, std::string_view toText, const PeakTable& table,
             std::span<const PeakRelease> releases, const ReleaseStartFields& fields, std::string& error);
    // Rows read from a release window file, of consecutive peaks; enables OK.
    void load(std::vector<ReleaseRow> rows);

    // A click on a row's on/off cell.
    void toggle(std::size_t row, ReleaseFlag flag);
    // A press on the header of an on/off column: the flag set in every row
    // (left button) or cleared in every row (any other).
    void setAll(ReleaseFlag flag, bool released);
    // A start value typed into an I cell.
    void setStart(std::size_t row, ReleaseFlag flag, std::string text);

    // OK: the window's flags of each row's peak become the row's flags, and
    // its released values scale I / n_p, a/aₒ I / r_p and width I. False,
    // with the reason and releases as they were, when OK is disabled, a row
    // is past the table's last peak, an I cell is no number, or a released
    // scale or position would divide by a zero height or distance.
    bool apply(const PeakTable& table, std::vector<PeakRelease>& releases, std::string& error) const;

    // Before a fit starts: "Update" waits for its results.
    void fitStarted() { updateEnabled_ = false; }
    // When the fit's transfer has ended; complete: the whole result text came.
    void fitEnded(bool complete) { updateEnabled_ = complete; }

    // "Update": the F cells of the rows whose peak the fit covered, from the
    // record of that peak — record k of the results belongs to peak
    // window.first + k — as scale F = a·d, a/aₒ F = b·e, width F = c; the
    // other rows' F cells are emptied. Enables "From curr. fit". False, with
    // kFitStatusError for a fit that failed (or the reason for a malformed
    // text), when nothing changes.
    bool update(std::string_view received, const FitShape& shape, PeakWindow window, std::string& error);
    // "From curr. fit": every F cell that holds a value becomes its I cell,
    // and the released values are stored as OK stores them; the window's
    // flags stay. False, with the reason, when nothing changes.
    bool fromCurrentFit(const PeakTable& table, std::vector<PeakRelease>& releases, std::string& error);

    const std::vector<ReleaseRow>& rows() const { return rows_; }
    bool okEnabled() const { return okEnabled_; }
    bool updateEnabled() const { return updateEnabled_; }
    bool fromCurrentFitEnabled() const { return fromCurrentFitEnabled_; }

private:
    std::vector<ReleaseRow> rows_;
    bool okEnabled_ = false;
    bool updateEnabled_ = false;
    bool fromCurrentFitEnabled_ = false;
};

// The window's release indicator once the dialog closes: green (true) when
// any peak of the grid's rows has a release flag set among the window's
// releases, red otherwise.
bool releaseIndicatorOn(const ReleaseGrid& grid, std::span<const PeakRelease> releases);

}  // namespace grainex
