#pragma once
// Oscillating shells: a strain profile of many thin sections whose ε
// oscillates with the distance x from the grain centre, from a damped sine
// (the formula page) or from a table of quarter-wave pieces (the manual
// page). The profile is a row of horizontal bars [x_start, x_end] at height
// ε; on "OK" every bar becomes one section of the position modification.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/calc_host.h"
#include "common/ini_file.h"
#include "model/shells_table.h"

namespace grainex {

struct OscBar {
    double start = 0, end = 0;  // Å
    double value = 0;           // ε, percent
    std::uint32_t colour = 0;
};

// The bars as the graph paints them (pen width 8), with its titles.
inline constexpr int kOscBarPenWidth = 8;
inline constexpr const char* kOscAxisX = "distance from center in [\xC3\x85]";
inline constexpr const char* kOscAxisY = "\xCE\xB5(x)";

// The "Colors" menu: every bar black, the sections' colours, or green above
// and red below 0 (grey at 0).
enum class BarColours { Black, Shells, UpDown };
std::uint32_t barColour(BarColours scheme, std::size_t index, double value);

// More bars than this make no profile: each becomes a row of the section table.
inline constexpr std::int64_t kMaxOscBars = 100000;

// The formula page "A•exp(-αr)•sin(ωr+φ)", its fields as typed.
struct OscFormula {
    std::string amp = "1", atten = "0", n = "2", m = "12", phase = "0";
    bool linear = false;  // "Linear": v = α·x + A
};

struct OscPlot {
    std::vector<OscBar> bars;
    std::vector<std::string> memo;
};

// The formula's profile over a grain of radius R (held in single precision):
// with L = R/N, ω = 2π·(N − 1)/R and w = L/M, exactly N·M bars
// [k·w, (k + 1)·w] (edges as products, so that the count and the last edge do
// not depend on the rounding of a running sum) of height
// A·exp(α·x)·sin(ω·x + φ), or α·x + A, at x = k·w; all in single precision.
// Memo: "===============", "● Shells: " N·M, "● osc. length: " L and
// "● shell width: " w. Refused with an error box: a field that is not a
// number (the conversion error), N or M not a whole number from 1, more than
// kMaxOscBars bars, values beyond single precision, or R not above 0.
std::optional<OscPlot> formulaBars(const OscFormula& formula, double radius, CalcHost& host);

// The manual page: one row per piece, its cells as typed.
struct OscRow {
    std::string name, amp, xMin, xMax, steps, phase;  // phase in degrees
    friend bool operator==(const OscRow&, const OscRow&) = default;
};
using OscTable = std::vector<OscRow>;

// For each row, Steps bars of width w = (Xmax − Xmin)/Steps from Xmin, bar i
// at height Amp·sin((π/2)·i/Steps − Phase·π/180) + shift; the colours go on
// from row to row. A row whose cells are not numbers, whose Steps is not a
// whole number from 1, or whose bars pass kMaxOscBars stops the plot with
// "Error in row: " and its number (from 1); a shift that is not a number
// gives the conversion error.
std::optional<std::vector<OscBar>> manualBars(const OscTable& table, const std::string& shift, CalcHost& host);

// The table's buttons. The first row: "1", Amp empty, Xmin "0", Xmax empty,
// Steps "1", Phase "0".
OscTable initialOscTable();
// "Add+1": a row named by its number, Xmax = R, Steps "1", Phase "-90" on odd
// and "0" on even rows ("Add+3" is three of them).
void addOscRow(OscTable& table, double radius);
// "Del-1" removes the last row while more than one remains; "Clear" keeps one.
void deleteOscRow(OscTable& table);
void clearOscTable(OscTable& table);
// A right click on "Add+1" or "Del-1" adds or removes a row and then rewrites
// every row k = 1 … n: Xmin the previous Xmax (0 first), Xmax = k·R/n, Steps
// "5", Phase 90·(k − 1) degrees, Amp 1 − Xmin/R on odd rows and minus the
// previous Amp on even ones.
void defaultOscPattern(OscTable& table, double radius);
// Typing an Xmax copies it into the next row's Xmin.
void oscXmaxEdited(OscTable& table, std::size_t row);

// "OK": one section per bar, in bar order, x its right end and ε its height
// (both via float2str), named Core, Shell k, Surface; the caller converts the
// table (updateSections).
ShellTable oscillationSections(const std::vector<OscBar>& bars);
// The memo line written when the tool opens.
std::string oscRadiusLine(double radius);

// The formula fields in the configuration, section "oscshell" ("amp",
// "atten", "N", "M", "phase"; defaults 1, -0.125, 2, 6, 1.570796), and the
// tool's folder and last profile file in section "modpos" ("dataDir",
// "lastFile").
OscFormula readOscFormula(const IniFile& ini);
void writeOscFormula(IniFile& ini, const OscFormula& formula);
struct OscFiles {
    std::string dataDir, lastFile;
};
OscFiles readOscFiles(const IniFile& ini, const std::string& homeFolder);
void writeOscFiles(IniFile& ini, const OscFiles& files);

}  // namespace grainex
