#pragma once
// The pair distance histogram as a text table: "#" header lines with the run
// parameters and column names, then one line per bin: r, a tab, and each
// histogram's value, tab-separated. Lines end with CR LF like every text file
// of the program.
#include <istream>
#include <ostream>
#include <string>

#include "histogram/res_pdh.h"

namespace grainex {

// Parameter summary of a histogram result, as "Show current parameters" and
// the diagram windows print it: lines end with CR LF, none after the bin mode;
// numbers with 9 significant digits.
std::ostream& operator<<(std::ostream& out, const StResPdh& pdh);

inline constexpr const char* kPdhTextTitle = "pair distance histogram";

// nameA and nameB are the element names of the atoms of kind A and B.
void writePdhText(std::ostream& out, const StResPdh& pdh, const std::string& nameA, const std::string& nameB);

// A table written by writePdhText, read back: the histogram and the element
// names (nameB empty for a monoatomic one).
struct PdhTable {
    StResPdh pdh;
    std::string nameA, nameB;
};
// False, with the reason in error, when the text is not such a table.
bool readPdhText(std::istream& in, PdhTable& table, std::string& error);

}  // namespace grainex
