#pragma once
// The diffraction pattern as a text table: "#" header lines with the
// radiation, the angle grid, the options of the run and the column names, then
// one line per point: 2θ in degrees, Q, S, I and, when thermal vibration was
// applied, the damped S.
#include <ostream>

#include "diffraction/pattern.h"

namespace grainex {

void writePatternText(std::ostream& out, const StDiffPattern& pattern);

}  // namespace grainex
