#pragma once
// The element table as rows of cell texts, the form in which the user views
// and edits it, and the writing of such rows back into "scFact.sft".
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ini_file.h"
#include "diffraction/scat_factors.h"

namespace grainex {

// The cells of one element, in the order of the grid: the name, the nine
// Cromer–Mann coefficients, the lattice parameter and type, then the mass and
// the Debye temperature, which the grid carries without showing them.
enum ElementCell {
    kCellName,
    kCellA1,
    kCellB1,
    kCellA2,
    kCellB2,
    kCellA3,
    kCellB3,
    kCellA4,
    kCellB4,
    kCellC,
    kCellLc,
    kCellLatt,
    kCellMass,
    kCellTd,
    kElementCellCount
};
inline constexpr int kShownElementCells = kCellMass;
using ElementRow = std::array<std::string, kElementCellCount>;

// The captions of the shown cells.
extern const std::array<const char*, kShownElementCells> kElementColumnTitles;

// Numbers with 7 significant digits; a Debye temperature of 0 (not given) as "?".
ElementRow elementRow(const StScatEquPrm& element);

// Section "gen": "num" = the number of rows and "nam" + r = the name cell of
// row r (r = 1, 2, …); in the section of that name every other cell under its
// key, as the text it holds. Keys are written in place, so the file's other
// lines stay.
void writeElementRows(IniFile& ini, const std::vector<ElementRow>& rows);

struct ElementTableSave {
    bool saved = false;
    std::filesystem::path file;  // the file written, or the one that could not be
    std::string message;         // for the user: where the table went, or why it did not
};

// Writes the rows into the element table in readFolder, the file they were read
// from, which keeps its other lines. When that file cannot be replaced (an
// installed table), the result goes to the user's own copy in userFolder,
// which the programs read first from then on.
ElementTableSave saveElementTable(const std::vector<ElementRow>& rows, const std::filesystem::path& readFolder,
                                  const std::filesystem::path& userFolder);

}  // namespace grainex
