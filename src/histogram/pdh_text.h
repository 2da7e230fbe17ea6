#pragma once
// The parameter summary of a histogram result.
#include <ostream>

#include "histogram/res_pdh.h"

namespace grainex {

// Parameter summary of a histogram result, as "Show current parameters" and
// the diagram windows print it: lines end with CR LF, none after the bin mode;
// numbers with 9 significant digits.
std::ostream& operator<<(std::ostream& out, const StResPdh& pdh);

}  // namespace grainex
