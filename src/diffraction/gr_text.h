#pragma once
// G(r) as a text table: "#" header lines with the window, the r grid and the
// column names, then one line per point: r and G(r).
#include <ostream>

#include "diffraction/gr.h"

namespace grainex {

void writeGrText(std::ostream& out, const StGrRes& gr);

}  // namespace grainex
