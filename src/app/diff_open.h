#pragma once
// "Open diffraction file": a ".diff" pattern file of the program, or any other
// name as a measured S(Q), two numbers a line (Q, S).
#include <optional>
#include <string>
#include <string_view>

#include "common/calc_host.h"
#include "diffraction/diff_files.h"

namespace grainex {

// Reads the file chosen by its name; on failure reports and returns nothing,
// and the current pattern stays. current: the window's diffraction
// parameters; elements: the element table.
std::optional<DiffLoad> openDiffFile(const std::string& name, const StDiffPrm& current, const ElementTable& elements,
                                     CalcHost& host);
// A measured S(Q) from the text of a two-column file. A first line that
// begins with "#" (the column titles of a pattern saved under such a name)
// is passed over.
std::optional<DiffLoad> readMeasuredPattern(std::string_view text, const std::string& name, const StDiffPrm& current,
                                            CalcHost& host);

}  // namespace grainex
