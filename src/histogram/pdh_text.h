#pragma once
// The pair distance histogram as a text table: "#" header lines with the run
// parameters and column names, then one line per bin: r, a tab, and each
// histogram's value, tab-separated. Lines end with CR LF like every text file
// of the program.
#include <ostream>
#include <string>

#include "histogram/res_pdh.h"

namespace grainex {

// nameA and nameB are the element names of the atoms of kind A and B.
void writePdhText(std::ostream& out, const StResPdh& pdh, const std::string& nameA, const std::string& nameB);

}  // namespace grainex
