#pragma once
// The diffraction pattern as a text table: "#" header lines with the
// radiation, the angle grid, the options of the run and the column names, then
// one line per point: 2θ in degrees, Q, S, I and, when thermal vibration was
// applied, the damped S.
#include <istream>
#include <ostream>
#include <string>

#include "diffraction/pattern.h"

namespace grainex {

inline constexpr const char* kPatternTextTitle = "diffraction pattern";

void writePatternText(std::ostream& out, const StDiffPattern& pattern);

// A table written by writePatternText, read back: the parameters, the four
// columns and the damped S when it is there. The scattering factors are not
// in the table: f_A² and f_B² read as 0, and the pattern as monoatomic.
// False, with the reason in error, when the text is not such a table.
bool readPatternText(std::istream& in, StDiffPattern& pattern, std::string& error);

}  // namespace grainex
