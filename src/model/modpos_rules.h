#pragma once
// The decisions of the position-modification dialog that are not the
// modification itself: what it shows on opening, what a slider move or the
// small "Feps" editor writes into the section table, the ε(x) plot, and which
// controls are enabled. The dialog calls these and shows what they return.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/grain_model.h"
#include "model/shells_table.h"

namespace grainex {

// "Modify" needs a model that is not a cube.
bool modifyEnabled(const GrainModel& model);
// The σ field of lattice B: biatomic grains whose lattices do not vibrate together.
bool sublatticeSigmaEnabled(bool biatomic, bool sameVibration);
// An edit of the sublattice σ makes the temperature unknown ("-").
void sublatticeSigmaEdited(StVibPrm& prm);

// The "seed" field of thermal vibrations: empty asks for a fresh seed (no
// value); otherwise a whole number from 0 to 2⁶⁴ − 1, or not valid.
struct SeedField {
    bool valid = true;
    std::optional<std::uint64_t> seed;
    friend bool operator==(const SeedField&, const SeedField&) = default;
};
SeedField readSeedField(std::string_view text);

// What the dialog shows on opening: without a profile the default layout of
// one section, else one row per section; a slider per row at x ÷ R of the
// strip. The caller converts the table once (updateSections) for the memo.
struct ModposOpening {
    ShellTable table;
    std::vector<double> sliderFractions;
    std::vector<std::string> sliderLabels;
};
ModposOpening modposOpening(const ShellList& shells, const StGrainPrm& grain);

// "r=" x, and ", " with the slider's place in whole percent of the strip and "%".
std::string sliderLabel(const std::string& x, std::optional<double> fraction = std::nullopt);

// A slider dragged to its centre (OnShellShift): the section's x =
// (centre ÷ width)·R in single precision, written via float2str, and the
// slider's new label; the caller puts x into the row and converts the table.
struct SliderShift {
    std::string x, label;
};
SliderShift shellShift(double centre, double width, double radius);

// The "Feps" editor of a section (OnDblClickSlider): its caption, the field
// "eps " with the section's ε and the section's colour. Enter puts the value
// into the section's "ε(x)" and converts the table.
struct FepsEditor {
    std::string caption = "Feps";
    std::string label = "eps ";
    std::string value;
    std::uint32_t colour = 0;
};
FepsEditor fepsEditor(const ShellTable& table, std::size_t section);
SectionsUpdate applyFeps(ShellTable table, std::size_t section, const std::string& value, const StGrainPrm& grain);

// The ε(x) plot: per section a horizontal bar from the previous x to x at
// height 1 + ε/100 and its mirror image at negative x, coloured by the sign
// of ε and titled by the section's name.
struct EpsCurveBar {
    double start = 0, end = 0, height = 0;
    std::uint32_t colour = 0;
    std::string title;
};
std::vector<EpsCurveBar> epsCurve(const ShellList& shells);
inline constexpr int kEpsPlotWidth = 400;
inline constexpr int kEpsPlotHeight = 300;
inline constexpr int kEpsPenWidth = 4;
inline constexpr const char* kEpsAxisX = "x - distance from the grain center";
inline constexpr const char* kEpsAxisY = "\xCE\xB5(x)";
inline constexpr const char* kEpsGraphTitle = "relative changes of interatomic distances";

}  // namespace grainex
