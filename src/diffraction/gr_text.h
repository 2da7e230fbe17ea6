#pragma once
// G(r) as a text table: "#" header lines with the window, the r grid and the
// column names, then one line per point: r and G(r).
#include <istream>
#include <ostream>
#include <string>

#include "diffraction/gr.h"

namespace grainex {

inline constexpr const char* kGrTextTitle = "reduced pair distribution function G(r)";

void writeGrText(std::ostream& out, const StGrRes& gr);

// A table written by writeGrText, read back; false, with the reason in error,
// when the text is not such a table.
bool readGrText(std::istream& in, StGrRes& gr, std::string& error);

}  // namespace grainex
