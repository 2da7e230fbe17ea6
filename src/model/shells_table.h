#pragma once
// The section table of the position-modification dialog ("section", "x",
// "%V", "ρ/ρ'", "ε(x)", "latt.prm.mod.", one row per section from the centre
// outwards) and its conversion into the strain profile. The table holds
// texts as the user typed them; only "x" and "ε(x)" are edited, the other
// columns are written back by the conversion.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/grain_node.h"
#include "model/shells.h"

namespace grainex {

struct ShellRow {
    std::string name, x, relVol, relDen, eps, lattMod;
    friend bool operator==(const ShellRow&, const ShellRow&) = default;
};
using ShellTable = std::vector<ShellRow>;

// The unit of "%V": R³/100 for a sphere, R²/100 for a cylinder (the volume
// of a section per unit of height).
double volumeUnit(const StGrainPrm& grain);
// The volume of the section between the radii, in percent of the grain.
double relativeVolume(double inner, double outer, const StGrainPrm& grain);

// The default layout of n ≥ 1 sections (updateStrGrid): equal thicknesses,
// x_k = k·R ÷ n as products (the last section ends exactly at R), ε = 0,
// ρ/ρ' = 1, a′ = a and the volume of each section; every text typed before is
// discarded.
ShellTable defaultShellTable(std::size_t sections, const StGrainPrm& grain);
// The rows of a profile (shellsToStrGrid): names and the five numbers via float2str.
ShellTable shellsToStrGrid(const ShellList& shells);
// Rows named by their place with the given outer radii and ε texts; the
// other columns are filled by updateSections.
struct SectionTexts {
    std::string x, eps;
};
ShellTable tableFromSections(const std::vector<SectionTexts>& sections);

// The number of sections after one of the table's buttons: "Add+1" and
// "Add+3" append, "Del-1" removes the last while two remain, "Clear" keeps one.
enum class TableEdit { AddOne, AddThree, DeleteOne, Clear };
std::size_t sectionCountAfter(TableEdit edit, std::size_t sections);

// The conversion table → profile after every edit of a cell, slider move or
// preset. Each x must be a number greater than the one before (the first
// greater than 0); an empty x or "-" fails (a "-" is emptied), and so does an
// ε of "-" or one that is not a number. "%V" is recomputed from x, "ρ/ρ'" and
// "latt.prm.mod." from ε with a = grain.lattPrm, each as far as the
// conversion got. A table without rows fails too. On failure the profile is empty, the memo reads "update
// failure", and a text that is not a number also gives the number parser's
// conversion error for an error box.
struct SectionsUpdate {
    ShellTable table;  // as the conversion left it
    ShellList shells;  // empty on failure
    bool ok = false;
    std::string memo;                  // shellsText + CR LF, or "update failure"
    std::optional<std::string> error;  // the conversion error of a text that is not a number
};
SectionsUpdate updateSections(ShellTable table, const StGrainPrm& grain);

}  // namespace grainex
