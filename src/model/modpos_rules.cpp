/*
 * Holds the dialog's small calculations as functions that take plain values and return what is to
 * be shown. Slider positions are fractions of the grain radius: modposOpening derives them from
 * the table, and shellShift turns a dragged position back into an x text. Edits of a section's ε
 * go through updateSections, which brings the table and its shells together again.
 */
#include "model/modpos_rules.h"

#include <charconv>
#include <cmath>

#include "common/number_text.h"
#include "model/modify.h"

namespace grainex {

bool modifyEnabled(const GrainModel& model)
{
    return !modifyRefusal(model);
}

bool sublatticeSigmaEnabled(bool biatomic, bool sameVibration)
{
    return biatomic && !sameVibration;
}

void sublatticeSigmaEdited(StVibPrm& prm)
{
    prm.temperature = "-";
}

SeedField readSeedField(std::string_view text)
{
    if (text.empty())
        return {};
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // The whole text must be consumed, so "12x" is refused, as are "-1", a leading blank and a
    // number too large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size())
        return {false, std::nullopt};
    return {true, seed};
}

ModposOpening modposOpening(const ShellList& shells, const StGrainPrm& grain)
{
    ModposOpening opening;
    opening.table = shells.empty() ? defaultShellTable(1, grain) : shellsToStrGrid(shells);
    for (const ShellRow& row : opening.table) {
        // A text that is not a number puts its slider at 0 instead of stopping the opening.
        const double x = parseNumber(row.x).value_or(0);
        const double fraction = grain.radius > 0 ? x / grain.radius : 0;
        opening.sliderFractions.push_back(fraction);
        opening.sliderLabels.push_back(sliderLabel(row.x, fraction));
    }
    return opening;
}

std::string sliderLabel(const std::string& x, std::optional<double> fraction)
{
    std::string label = "r=" + x;
    if (fraction)
        label += ", " + std::to_string(std::lround(*fraction * 100)) + "%";
    return label;
}

SliderShift shellShift(double centre, double width, double radius)
{
    // A centre at 50 in a strip 200 wide gives 0.25, so R = 40 yields x = 10. A strip without
    // width gives 0.
    const float fraction = width > 0 ? static_cast<float>(centre / width) : 0.0f;
    const std::string x = float2str(fraction * static_cast<float>(radius));
    return {x, sliderLabel(x, fraction)};
}

FepsEditor fepsEditor(const ShellTable& table, std::size_t section)
{
    FepsEditor editor;
    editor.value = table.at(section).eps;
    editor.colour = shellColour(section);
    return editor;
}

SectionsUpdate applyFeps(ShellTable table, std::size_t section, const std::string& value, const StGrainPrm& grain)
{
    // The table is a copy, so the caller's own stays as it was; at() throws for a section that
    // does not exist.
    table.at(section).eps = value;
    return updateSections(std::move(table), grain);
}

std::vector<EpsCurveBar> epsCurve(const ShellList& shells)
{
    std::vector<EpsCurveBar> bars;
    for (const StShellsPrm& shell : shells) {
        const double height = 1 + shell.eps / 100;
        const std::uint32_t colour = strainColour(shell.eps);
        bars.push_back({shell.rIn, shell.r, height, colour, shell.name});
        // Negating swaps the order of the two ends, so r comes first here: a shell from 2 to 5 is
        // mirrored as −5 to −2.
        bars.push_back({-shell.r, -shell.rIn, height, colour, shell.name});
    }
    return bars;
}

}  // namespace grainex
