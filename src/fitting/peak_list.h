#pragma once
// The peak list window ("Show" in the fitting window): the peak table as a
// two-column list and as a comb plot.
#include <string>
#include <vector>

#include "fitting/peak_table.h"
#include "plot/diagram_description.h"

namespace grainex {

inline constexpr const char* kPeakListTitle = "PDH/RDH peak positions";

// One row of the list: "X" the distance r_i, "Y" the height n_i, each in the
// shortest text that reads back as the same value.
struct PeakListRow {
    std::string x;
    std::string y;
};
std::vector<PeakListRow> peakListRows(const PeakTable& table);

// Typing in the list takes only digits, '-', '.', 'e' and backspace.
bool peakListKeyAccepted(char key);

// The graph beside the list: the peaks as a green comb.
ResultDiagram peakCombDiagram(const PeakTable& table);

}  // namespace grainex
