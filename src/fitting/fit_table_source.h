#pragma once
// Where the peak table of a fit came from, as the results file describes it:
// the model's grain parameters with its shell sections, or the header of the
// histogram file the table was read from (which has no sections).
#include <string>
#include <string_view>
#include <vector>

namespace grainex {

struct StGrainPrm;
struct StShellsPrm;

struct FitTableSource {
    std::string description;
    std::vector<std::string> sections;
};

// The grain parameters in their wide text form and one row per shell section.
FitTableSource modelTableSource(const StGrainPrm& grain, const std::vector<StShellsPrm>& shells);
FitTableSource fileTableSource(std::string_view header);

}  // namespace grainex
